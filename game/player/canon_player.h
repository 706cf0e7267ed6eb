#pragma once
// CanonPlayer: the player controller. It owns the player's properties, switches the body between its
// round states (resting, rising, gliding, frozen, returning), ends the glide at the bottom line and
// runs the two-phase return to the launcher after every round.

#include "game/player/player_base.h"
#include "platform/core/multicast.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"
#include "platform/core/vector.h"

namespace jg {

class Animator;
class PointerMover;
class Reward;
class RigidBody;
class Yeet;

class CanonPlayer : public PlayerBase, public SingleInstance<CanonPlayer> {
 public:
  static constexpr int kDefaultBalance = 80;
  static constexpr float kBottomLine = 50.0f;
  static constexpr float kArrivalTolerance = 0.01f;
  // The player moves by the steering step divided by this, here and in PointerMover.
  static constexpr float kSteeringDivisor = 1.5f;

  // Set in the scene.
  Ref<SceneObject> CameraFollowPoint;
  Ref<SceneObject> ReturnPointTransform;

  Multicast<Reward&> OnRewardCollected;
  Ref<Yeet> yeeter;
  Ref<PointerMover> pm;
  float timeElapsedToCamera = 0.0f;
  float timeElapsedToJello = 0.0f;
  float lerpDurationToCamera = 1.0f;
  float lerpDurationToJello = 0.1f;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLateFrame() override;

  void StartJump();
  void AnimateFlyingUp();
  void StartGlide();
  void RewardCollected(Reward& reward);
  void EndOfRoundStorageFull();
  void EnemyHit();
  void RollOut();
  void RollIntoIdle();

  bool IsOnItsWayDown() const { return _isOnItsWayDown; }
  bool IsAfterCamFollowPoint() const { return _isAfterCamFollowPoint; }
  Vector3 StartingVector() const { return _startingVector; }

 private:
  void OnHeightUpgraded(float heightValue, float costValue);
  void StopRoundProperties();
  void SetChildBool(const char* parameter, bool value);
  void SetChildColliderEnabled(bool enabled);
  // The two phases of the return; each may move the provisional position.
  void ReturnToCameraFollowPoint(float cameraFollowY, float& x, float& y);
  void ReturnToLauncher(float& x, float& y);

  Ref<RigidBody> _rb;
  Vector3 _stageDimensions;
  Ref<SceneObject> _child;
  float _xQuickFallStart = 0.0f;
  float _yQuickFallStart = 0.0f;
  bool _isOnItsWayDown = false;
  bool _isAfterCamFollowPoint = false;
  bool _minHeightFlag = false;
  Vector3 _startingVector;
};

}  // namespace jg
