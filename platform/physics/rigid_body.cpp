/*
 * Keeps a body's settings and velocity on the component, so both outlast the Box2D body, which
 * comes and goes with enabling. Setters store the value first and push the whole settings block if
 * a body exists. Velocity lives in the simulation while there is a body and in the fields
 * otherwise.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_simulation.h"
#include "platform/physics/physics_world.h"

namespace jg {

RigidBody::~RigidBody() { DestroyBody(); }

void RigidBody::OnEnabled() { CreateBody(); }

void RigidBody::OnDisabled() { DestroyBody(); }

void RigidBody::OnDestroyed() { DestroyBody(); }

void RigidBody::SetType(BodyType type) {
  settings_.type = type;
  PushSettings();
}

void RigidBody::SetGravityScale(float scale) {
  settings_.gravityScale = scale;
  PushSettings();
}

void RigidBody::SetLinearDrag(float drag) {
  // With 0 as the first argument, NaN also ends up as 0, because 0 < NaN is false.
  settings_.linearDrag = std::max(0.0f, drag);
  PushSettings();
}

void RigidBody::SetMass(float kilograms) {
  // Negated so that NaN, which fails every comparison, is refused along with zero and negative
  // masses.
  if (!(kilograms > 0.0f)) {
    Log::Error("RigidBody on " + Object().Name() + ": mass must be positive, kept " + ToText(settings_.mass));
    return;
  }
  settings_.mass = kilograms;
  PushSettings();
}

void RigidBody::SetFreezeRotation(bool freeze) {
  settings_.freezeRotation = freeze;
  PushSettings();
}

void RigidBody::SetNeverSleep(bool neverSleep) {
  settings_.neverSleep = neverSleep;
  PushSettings();
}

void RigidBody::SetSimulated(bool simulated) {
  settings_.simulated = simulated;
  PushSettings();
}

Vector2 RigidBody::Velocity() const { return HasBody() ? world_->Simulation().Velocity(body_) : velocity_; }

void RigidBody::SetVelocity(Vector2 velocity) {
  if (HasBody()) {
    world_->Simulation().SetVelocity(body_, velocity);
  } else {
    velocity_ = velocity;
  }
}

float RigidBody::AngularVelocity() const {
  return HasBody() ? world_->Simulation().AngularVelocity(body_) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
  if (HasBody()) {
    world_->Simulation().SetAngularVelocity(body_, degreesPerSecond);
  } else {
    angularVelocity_ = degreesPerSecond;
  }
}

// The id alone is not enough: it stays set when the world goes away first, and only the reference
// shows that.
bool RigidBody::HasBody() const { return body_.Valid() && world_; }

void RigidBody::CreateBody() {
  // A second body would overwrite the id of the first, which could then no longer be removed from
  // here.
  if (HasBody()) {
    return;
  }
  PhysicsWorld* world = PhysicsWorld::FindFor(*this, missingWorldReported_);
  if (world == nullptr) {
    return;
  }
  world_ = Ref<PhysicsWorld>(world);
  body_ = world->Simulation().AddBody(*this);
}

// May run several times, on disable, on destruction and from the destructor: later calls find no
// body and leave the saved velocity alone.
void RigidBody::DestroyBody() {
  if (HasBody()) {
    PhysicsSimulation& simulation = world_->Simulation();
    // Both velocities must be read before RemoveBody, which makes the id stale.
    velocity_ = simulation.Velocity(body_);
    angularVelocity_ = simulation.AngularVelocity(body_);
    simulation.RemoveBody(body_);
  }
  body_ = {};
  world_.Reset();
}

void RigidBody::PushSettings() {
  if (HasBody()) {
    world_->Simulation().Configure(body_, settings_);
  }
}

}  // namespace jg
