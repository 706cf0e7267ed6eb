#pragma once
// RigidBody: gives its scene object a Box2D body. Colliders on the object and its children ride on it.
//
// The body exists while the component is enabled on an active object; a deactivated object has no
// physics presence, and re-activation builds the body again at the current transform with the same
// properties and velocity. Removing the component hands its colliders to the next RigidBody up the
// tree, or leaves them behind as static colliders.
// Writing the object's transform from game code moves the body there before the next step (velocity
// kept); after each step the body's motion is written back to the transform.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/vector.h"
#include "platform/physics/body_settings.h"
#include "platform/physics/slot_id.h"

namespace jg {

class PhysicsWorld;

class RigidBody final : public Component {
 public:
  ~RigidBody() override;

  BodyType Type() const { return settings_.type; }
  void SetType(BodyType type);

  float GravityScale() const { return settings_.gravityScale; }
  void SetGravityScale(float scale);

  // Slows the body by `drag` per second (Box2D linear damping); negative values count as 0.
  float LinearDrag() const { return settings_.linearDrag; }
  void SetLinearDrag(float drag);

  // Kilograms, for dynamic bodies. The inertia follows from the colliders' shapes (as if the mass were
  // spread evenly over them), so a body whose only collider is a trigger still moves.
  float Mass() const { return settings_.mass; }
  void SetMass(float kilograms);  // ignored, with an error, unless positive

  bool FreezeRotation() const { return settings_.freezeRotation; }
  void SetFreezeRotation(bool freeze);

  bool NeverSleep() const { return settings_.neverSleep; }
  void SetNeverSleep(bool neverSleep);

  // A body that is not simulated stays where it is and touches nothing.
  bool Simulated() const { return settings_.simulated; }
  void SetSimulated(bool simulated);

  // Metres per second.
  Vector2 Velocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise, like the transform's rotation.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // True while the body is in the physics world.
  bool HasBody() const;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class PhysicsSimulation;

  void CreateBody();
  void DestroyBody();
  void PushSettings();

  BodySettings settings_;
  Vector2 velocity_;              // kept while there is no body
  float angularVelocity_ = 0.0f;  // degrees per second, likewise
  Ref<PhysicsWorld> world_;
  SlotId body_;
  bool missingWorldReported_ = false;
};

}  // namespace jg
