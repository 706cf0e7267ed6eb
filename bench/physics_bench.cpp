// One physics step of a level-sized scene: 2,000 static trigger boxes in a grid and the player's
// dynamic body, its trigger overlapping a few of them and sliding back and forth so that entries
// keep happening. Measured through PhysicsWorld and against a bare b2World holding the same bodies.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider.h"
#include "platform/physics/rigid_body.h"

namespace jg {
namespace {

constexpr int kColumns = 50;
constexpr int kRows = 40;  // 2,000 static triggers, 1 m apart
constexpr float kCoinSize = 0.5f;
constexpr float kPlayerSize = 1.2f;  // covers the four coins around it
constexpr Vector2 kPlayerStart{10.5f, 10.5f};
constexpr Vector2 kSlide{2.0f, 0.0f};
constexpr int kStepsPerSwing = 50;
constexpr float kStep = 0.02f;

class EntryCounter : public Component {
 public:
  void OnTriggerEntered(Collider& /*other*/) override { ++entries; }
  std::int64_t entries = 0;
};

void BuildLevel(Engine& engine) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      SceneObject& coin = engine.CreateObject("coin");
      coin.SetPosition({static_cast<float>(column), static_cast<float>(row), 0.0f});
      coin.AddComponent<PolygonCollider>().SetBox(kCoinSize, kCoinSize);
    }
  }
}

struct EngineScene {
  Engine engine;
  PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
  RigidBody* body = nullptr;
  EntryCounter* counter = nullptr;

  EngineScene() {
    BuildLevel(engine);
    SceneObject& player = engine.CreateObject("player");
    player.SetPosition(Vector3(kPlayerStart));
    body = &player.AddComponent<RigidBody>();
    body->SetGravityScale(0.0f);
    body->SetNeverSleep(true);
    body->SetVelocity(kSlide);
    SceneObject& trigger = player.CreateChild("player trigger");
    trigger.AddComponent<PolygonCollider>().SetBox(kPlayerSize, kPlayerSize);
    counter = &trigger.AddComponent<EntryCounter>();
    world.PhysicsStep(kStep);  // colliders settle in the first step
  }

  void Swing(std::int64_t step) {
    if (step % kStepsPerSwing == 0) {
      const float direction = (step / kStepsPerSwing) % 2 == 0 ? -1.0f : 1.0f;
      body->SetVelocity(kSlide * direction);
    }
  }
};

void OurPhysicsWorldStep(benchmark::State& state) {
  EngineScene scene;
  std::int64_t step = 0;
  for (auto _ : state) {
    scene.Swing(++step);
    scene.world.PhysicsStep(kStep);
  }
  state.counters["entries"] = static_cast<double>(scene.counter->entries);
}
BENCHMARK(OurPhysicsWorldStep);

// For scale: a whole engine frame of the same scene (one physics step plus the frame's other passes).
void OurEngineFrame(benchmark::State& state) {
  EngineScene scene;
  std::int64_t step = 0;
  for (auto _ : state) {
    scene.Swing(++step);
    scene.engine.RunFrame(kStep);
  }
  state.counters["entries"] = static_cast<double>(scene.counter->entries);
}
BENCHMARK(OurEngineFrame);

class BeginCounter final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* /*contact*/) override { ++begins; }
  std::int64_t begins = 0;
};

void AddBox(b2Body& body, float size) {
  b2PolygonShape box;
  box.SetAsBox(size * 0.5f, size * 0.5f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.isSensor = true;
  fixture.density = 0.0f;
  body.CreateFixture(&fixture);
}

void BareBox2dStep(benchmark::State& state) {
  b2World world({0.0f, -9.81f});
  BeginCounter listener;
  world.SetContactListener(&listener);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      b2BodyDef definition;
      definition.position = {static_cast<float>(column), static_cast<float>(row)};
      AddBox(*world.CreateBody(&definition), kCoinSize);
    }
  }
  b2BodyDef definition;
  definition.type = b2_dynamicBody;
  definition.position = {kPlayerStart.x, kPlayerStart.y};
  definition.gravityScale = 0.0f;
  definition.allowSleep = false;
  b2Body& player = *world.CreateBody(&definition);
  AddBox(player, kPlayerSize);
  b2MassData mass;
  mass.mass = 1.0f;
  mass.center.SetZero();
  mass.I = 0.24f;
  player.SetMassData(&mass);
  player.SetLinearVelocity({kSlide.x, kSlide.y});
  world.Step(kStep, 8, 3);

  std::int64_t step = 0;
  for (auto _ : state) {
    if (++step % kStepsPerSwing == 0) {
      const float direction = (step / kStepsPerSwing) % 2 == 0 ? -1.0f : 1.0f;
      player.SetLinearVelocity({kSlide.x * direction, kSlide.y * direction});
    }
    world.Step(kStep, 8, 3);
  }
  state.counters["entries"] = static_cast<double>(listener.begins);
}
BENCHMARK(BareBox2dStep);

}  // namespace
}  // namespace jg
