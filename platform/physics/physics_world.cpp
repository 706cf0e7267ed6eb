/*
 * Connects the engine to the Box2D simulation: steps, gravity and counts go straight through to
 * the PhysicsSimulation it owns, and each step is timed on the way.
 */
#include "platform/physics/physics_world.h"

#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_simulation.h"

namespace jg {

PhysicsWorld::PhysicsWorld() : simulation_(std::make_unique<PhysicsSimulation>(kDefaultGravity)) {}

PhysicsWorld::~PhysicsWorld() {
  // Components still holding a reference see the world gone before any of it is freed.
  lifetime_->alive = false;
}

void PhysicsWorld::PhysicsStep(float step) {
  const TimeSpent::Scope timed(stepTime_);
  simulation_->Step(step);
}

Vector2 PhysicsWorld::Gravity() const { return simulation_->Gravity(); }

void PhysicsWorld::SetGravity(Vector2 gravity) { simulation_->SetGravity(gravity); }

std::size_t PhysicsWorld::BodyCount() const { return simulation_->BodyCount(); }

std::size_t PhysicsWorld::FixtureCount() const { return simulation_->FixtureCount(); }

// `reported` belongs to the caller and is set on the first miss, so a component enabled repeatedly
// without a world logs one error instead of one per attempt. Finding a world later does not reset
// it.
PhysicsWorld* PhysicsWorld::FindFor(const Component& component, bool& reported) {
  PhysicsWorld* world = component.GetEngine().GetSystem<PhysicsWorld>();
  if (world == nullptr && !reported) {
    reported = true;
    Log::Error("No PhysicsWorld system in the engine: " + component.Object().Name() + " stays out of physics");
  }
  return world;
}

}  // namespace jg
