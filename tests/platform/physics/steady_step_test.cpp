// What several physics steps in one frame may and may not do: a reward marked for destruction in one
// step is eaten in no later one, and colliders that game code moves every step allocate nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/platform/physics/physics_fixture.h"
#include "tests/support/allocation_counter.h"

namespace jg {
namespace {

using testing::PhysicsTest;

// Runs an action in the physics step of its choosing.
class StepAction : public Component {
 public:
  void OnPhysicsStep() override {
    if (stepsSeen != nullptr) ++*stepsSeen;
    if (++steps == atStep && action) action();
  }
  int steps = 0;
  int* stepsSeen = nullptr;  // outlives the component
  int atStep = 0;
  std::function<void()> action;
};

class SteadyStepTest : public PhysicsTest {};

TEST_F(SteadyStepTest, RewardMarkedInOneStepIsNotEatenAgainInTheSameFrame) {
  SceneObject& coin = AddStaticTrigger("coin", {0, 0}, 3.0f);
  coin.GetComponent<testing::EntryListener>()->onEntry = [&](Collider&) { engine.Destroy(coin); };
  AddPlayer({0, 0});
  Player late = AddPlayer({20, 0});
  StepAction& mover = engine.CreateObject("mover").AddComponent<StepAction>();
  mover.atStep = 3;
  mover.action = [&] { late.root.SetPosition({1.2f, 0, 0}); };  // on the coin, clear of the first player

  engine.RunFrame(0.1f);  // five physics steps
  ASSERT_GE(mover.steps, 4);
  // One entry, told to both sides; the late player's entry found the coin already marked.
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "coin <- player trigger"), 1);
  EXPECT_EQ(engine.Find("coin"), nullptr);
}

TEST_F(SteadyStepTest, ObjectMarkedForDestructionGetsNoMorePhysicsSteps) {
  int steps = 0;
  StepAction& doomed = engine.CreateObject("doomed").AddComponent<StepAction>();
  doomed.stepsSeen = &steps;
  doomed.atStep = 2;
  doomed.action = [&] { engine.Destroy(doomed.Object()); };
  engine.RunFrame(0.1f);  // five physics steps
  EXPECT_EQ(steps, 2);
}

TEST_F(SteadyStepTest, MovingCollidersAllocateNothingPerStep) {
  // Static colliders (hidden bodies of their own) and a collider on a child of a body, all moved by
  // game code before every step, as the recycling strips and the player's parts are.
  std::vector<SceneObject*> moving;
  for (int i = 0; i < 16; ++i) {
    moving.push_back(&AddStaticTrigger("tile", {static_cast<float>(i) * 3.0f, 0}));
  }
  Player player = AddPlayer({0, 10});
  moving.push_back(&player.trigger);
  float offset = 0.0f;
  auto moveAll = [&] {
    offset += 0.01f;
    for (SceneObject* object : moving) {
      const Vector3 at = object->LocalPosition();
      object->SetLocalPosition({at.x, at.y + 0.01f, at.z});
    }
  };
  for (int i = 0; i < 10; ++i) {  // past the first growth of every reused buffer
    moveAll();
    Step(1);
  }
  long allocations = 0;
  {
    const testing::AllocationCount counted;
    for (int i = 0; i < 50; ++i) {
      moveAll();
      Step(1);
    }
    allocations = counted.Counted();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(offset, 0.5f);
}

TEST_F(SteadyStepTest, BodySwitchedOffAndOnAgainAllocatesNothing) {
  // A body under a holder, its collider on a child, as the sky decorations that take their physics
  // as they come into view and give it back as they leave.
  SceneObject& holder = engine.CreateObject("holder");
  SceneObject& cloud = holder.CreateChild("cloud");
  RigidBody& body = cloud.AddComponent<RigidBody>();
  body.SetGravityScale(0.0f);
  Collider& shape = cloud.CreateChild("shape").AddComponent<PolygonCollider>();
  auto toggle = [&] {
    shape.SetEnabled(false);
    body.SetEnabled(false);
    Step(1);
    body.SetEnabled(true);
    shape.SetEnabled(true);
    body.SetVelocity({1, 0});
    Step(1);
  };
  for (int i = 0; i < 3; ++i) {  // past the first growth of every reused buffer
    toggle();
  }
  long allocations = 0;
  {
    const testing::AllocationCount counted;
    for (int i = 0; i < 20; ++i) {
      toggle();
    }
    allocations = counted.Counted();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(world.FixtureCount(), 1u);
  EXPECT_GT(cloud.Position().x, 0.0f) << "it moved while on";
}

}  // namespace
}  // namespace jg
