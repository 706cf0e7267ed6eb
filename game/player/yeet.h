#pragma once
// Yeet: the launch controller. The rise is not physical: every frame it writes the player's height
// along two stages, a 0.1 s dash from the launcher to the camera follow point, then an eased climb to
// the height marker (the height stat's whole value x 10 world units).

#include "platform/core/component.h"
#include "platform/core/multicast.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/vector.h"

namespace jg {

class CanonPlayer;
class UpgradeableSpecBase;

class Yeet : public Component {
 public:
  // Any marker below this has not been computed yet.
  static constexpr int kMarkerUnset = -99999;
  static constexpr int kMarkerSetThreshold = -1000;
  // World units per displayed metre of height.
  static constexpr int kUnitsPerMetre = 10;

  Multicast<int> OnMarkerReached;
  Ref<SceneObject> CameraFollowPoint;  // set in the scene
  bool shouldmove = false;
  float timeElapsed = 0.0f;
  float lerpDuration = 3.0f;

  void OnFirstFrame() override;
  void OnFrame() override;

  void OnYeet();
  void SetHeightMarker();

  int CurrentHeightMarkerPositionY() const { return _currentHeightMarkerPositionY; }

 private:
  void HandleUpMovementV2();
  void HandleUpMovement();

  Ref<CanonPlayer> _player;
  float _firstLerpingDuration = 0.1f;
  float _firstTimeElapsed = 0.0f;
  float _valueToLerp = 0.0f;
  UpgradeableSpecBase* heightSpec = nullptr;  // owned by the player's property set
  int _currentHeightMarkerPositionY = kMarkerUnset;
  Vector2 _startPositionVector;
  Vector2 _startPosition2Vector;
};

}  // namespace jg
