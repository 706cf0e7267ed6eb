#pragma once
// SkyObject: a decoration of the sky (a cloud, a balloon, a planet). It stays still and costs physics
// nothing while unseen; once a camera sees it, it gets a body (switched off again when it leaves) and drifts sideways
// at a random speed, bouncing between the stage's left and right edges, until it leaves the view again.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/vector.h"

namespace jg {

class PolygonCollider;
class RigidBody;

class SkyObject : public Component {
 public:
  static constexpr int kMinSpeed = 2;
  static constexpr int kSpeedEnd = 6;  // drawn below this

  // Leftwards for a direction of 0 or more, rightwards below 0.
  static Vector2 DriftVelocity(float direction, int speed);

  // Makes the body and collider ahead, switched off, so that the first sighting allocates nothing.
  // Called while the scene is built, neither joins physics before it is seen.
  void PrepareBody();

  void OnFirstFrame() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  void OnPhysicsStep() override;

  const RigidBody* Body() const { return _rb.Get(); }
  Vector3 StageLimits() const { return _stageLimits; }

 private:
  Ref<RigidBody> _rb;
  Ref<PolygonCollider> _pcollider;
  Vector3 _stageLimits;
  // The body and collider of the first sighting, kept switched off while unseen.
  Ref<RigidBody> _keptBody;
  Ref<PolygonCollider> _keptCollider;
};

}  // namespace jg
