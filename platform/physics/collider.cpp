/*
 * Registers a collider with a physics world's simulation and takes it out again. Enabling joins;
 * disabling, destruction and the destructor all leave, and a repeated leave finds no valid id and
 * does nothing. The id from joining names the collider in later calls.
 */
#include "platform/physics/collider.h"

#include "platform/core/scene_object.h"
#include "platform/physics/physics_simulation.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace jg {

Collider::~Collider() { LeaveWorld(); }

void Collider::OnEnabled() { JoinWorld(); }

void Collider::OnDisabled() { LeaveWorld(); }

void Collider::OnDestroyed() { LeaveWorld(); }

void Collider::SetTrigger(bool isTrigger) {
  if (isTrigger_ != isTrigger) {
    isTrigger_ = isTrigger;
    OutlineChanged();
  }
}

RigidBody* Collider::AttachedRigidBody() const {
  // Asked whenever a collider settles, so it allocates nothing.
  for (const SceneObject* object = &Object(); object != nullptr; object = object->Parent()) {
    // A RigidBody without a body is passed over, so the search goes on up the parents.
    if (RigidBody* rigidBody = object->GetComponentWhere<RigidBody>([](const RigidBody& b) { return b.HasBody(); })) {
      return rigidBody;
    }
  }
  return nullptr;
}

void Collider::OutlineChanged() {
  if (PhysicsWorld* world = world_.Get(); world != nullptr && id_.Valid()) {
    world->Simulation().RefreshCollider(id_);
  }
}

void Collider::JoinWorld() {
  // Joining twice would register the collider again and lose the first id.
  if (world_ && id_.Valid()) {
    return;
  }
  PhysicsWorld* world = PhysicsWorld::FindFor(*this, missingWorldReported_);
  if (world == nullptr) {
    return;
  }
  world_ = Ref<PhysicsWorld>(world);
  id_ = world->Simulation().AddCollider(*this);
}

void Collider::LeaveWorld() {
  if (PhysicsWorld* world = world_.Get(); world != nullptr && id_.Valid()) {
    world->Simulation().RemoveCollider(id_);
  }
  id_ = {};
  world_.Reset();
}

}  // namespace jg
