#pragma once
// PhysicsWorld: the engine system that runs Box2D. Add it once with engine.AddSystem<PhysicsWorld>();
// RigidBody and collider components find it themselves.
//
// Each fixed step (0.02 s, the engine's), in this order:
//  1. bodies and colliders whose transforms game code wrote since the last step are moved there;
//  2. colliders added, enabled, reshaped or left without their body since then are (re)attached;
//  3. Box2D steps (8 velocity, 3 position iterations);
//  4. every moving body's position and rotation are written back to its scene object (z is kept);
//  5. trigger entries found in the step are told to the components of both colliders' objects.
//
// Metres are world units. Box2D only reports contacts where at least one body is dynamic.

#include <cstddef>
#include <memory>

#include "platform/core/engine_system.h"
#include "platform/core/lifetime.h"
#include "platform/core/time_spent.h"
#include "platform/core/vector.h"

namespace jg {

class Collider;
class Component;
class PhysicsSimulation;
class RigidBody;

class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr Vector2 kDefaultGravity{0.0f, -9.81f};

  PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld() override;

  void PhysicsStep(float step) override;

  Vector2 Gravity() const;
  void SetGravity(Vector2 gravity);

  // Box2D bodies and fixtures that exist now, the hidden ones of colliders without a RigidBody included.
  std::size_t BodyCount() const;
  std::size_t FixtureCount() const;

  const LifetimeToken& LifeToken() const { return lifetime_; }

  // The time the simulation steps took (Box2D, transforms written back, trigger notifications).
  TimeSpent& StepTime() { return stepTime_; }

 private:
  friend class Collider;
  friend class RigidBody;

  // The running engine's world, for a component about to join it. Without one the component logs
  // a single error (through `reported`) and stays out of physics.
  static PhysicsWorld* FindFor(const Component& component, bool& reported);
  PhysicsSimulation& Simulation() { return *simulation_; }

  LifetimeToken lifetime_ = MakeLifetime();
  std::unique_ptr<PhysicsSimulation> simulation_;
  TimeSpent stepTime_;
};

}  // namespace jg
