#pragma once
// Collider: a shape on a scene object that physics tests for overlaps. When two colliders start to
// overlap (at least one of them a trigger, and at least one on a dynamic body), every component on
// each collider's object hears OnTriggerEntered(the other collider) after the physics step.
//
// A collider rides on the nearest RigidBody up its object tree (its own object first). With none it
// sits on a hidden static body that follows its object's transform. A new, re-enabled or reshaped
// collider takes its place at the start of the next physics step; enabling it again reports a fresh
// entry for anything it overlaps. Disabling or destroying it takes it out of physics at once, even
// from inside a trigger handler.

#include <span>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/vector.h"
#include "platform/physics/slot_id.h"

namespace jg {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
 public:
  ~Collider() override;

  // The game's colliders are all triggers, so that is the default; a solid collider also collides.
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool isTrigger);

  // The RigidBody this collider moves with, or nullptr when it is static.
  RigidBody* AttachedRigidBody() const;

  // The outline in the object's local space: a convex polygon of 3 to 8 points.
  virtual std::span<const Vector2> Outline() const = 0;

  void OnEnabled() final;
  void OnDisabled() final;
  void OnDestroyed() final;

 protected:
  Collider() = default;
  // Derived colliders call this after changing their outline.
  void OutlineChanged();

 private:
  friend class PhysicsSimulation;

  void JoinWorld();
  void LeaveWorld();

  Ref<PhysicsWorld> world_;
  SlotId id_;
  bool isTrigger_ = true;
  bool missingWorldReported_ = false;
};

}  // namespace jg
