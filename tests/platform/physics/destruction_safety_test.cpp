/*
 * Checks that trigger handlers may destroy, disable or deactivate the objects involved, load a
 * scene or throw while other entries of the same step are still queued. The handler tests arm an
 * EntryListener through ListenerOn, run frames with Step, then compare the journal and the world's
 * body and fixture counts. Destruction takes effect at the end of the frame, so the counts are
 * read after Step returns. The last test has no PhysicsWorld and checks that the components stay
 * idle.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/platform/physics/physics_fixture.h"

namespace jg {
namespace {

using testing::EntryJournal;
using testing::EntryListener;
using testing::Met;
using testing::PhysicsTest;

class DestructionSafetyTest : public PhysicsTest {
 protected:
  // The object must already carry an EntryListener, since the pointer is dereferenced unchecked.
  // The listener writes its journal line before calling onEntry, so a handler that destroys or
  // throws still leaves its own line.
  EntryListener& ListenerOn(SceneObject& object) { return *object.GetComponent<EntryListener>(); }
};

TEST_F(DestructionSafetyTest, RewardDestroyingItselfInItsHandlerGoesCleanly) {
  SceneObject& coin = AddStaticTrigger("coin", {0, 0});
  ListenerOn(coin).onEntry = [&](Collider&) { engine.Destroy(coin); };
  AddPlayer({0, 0}, {0.5f, 0});
  Step(1);
  EXPECT_EQ(Heard(), Met("player trigger", "coin"));
  EXPECT_EQ(engine.Find("coin"), nullptr);
  // The player's body and its one fixture are left; the coin's static body went with the coin.
  EXPECT_EQ(world.BodyCount(), 1u);
  EXPECT_EQ(world.FixtureCount(), 1u);
  Step(5);
  EXPECT_EQ(entries.size(), 2u);
}

TEST_F(DestructionSafetyTest, ColliderComponentDestroyedInAHandlerGoesAtFrameEnd) {
  SceneObject& coin = AddStaticTrigger("coin", {0, 0});
  Player player = AddPlayer({0, 0});
  ListenerOn(player.trigger).onEntry = [&](Collider& other) { engine.Destroy(other); };
  Step(1);
  // Only the component is gone. The coin object itself stays, so the reference is still good here.
  EXPECT_EQ(coin.GetComponent<Collider>(), nullptr);
  EXPECT_EQ(world.FixtureCount(), 1u);
  player.root.SetPosition({0.1f, 0, 0});
  Step(3);
  EXPECT_EQ(entries.size(), 2u);
}

TEST_F(DestructionSafetyTest, EntriesOfAColliderDisabledByAnEarlierHandlerAreDropped) {
  SceneObject& left = AddStaticTrigger("left", {-0.4f, 0});
  SceneObject& right = AddStaticTrigger("right", {0.4f, 0});
  Player player = AddPlayer({10, 0});
  // Box2D's order decides which coin and which side is told first, so all three listeners share
  // one handler and whichever runs first disables both coins.
  auto disableBoth = [&](Collider&) {
    left.GetComponent<Collider>()->SetEnabled(false);
    right.GetComponent<Collider>()->SetEnabled(false);
  };
  ListenerOn(left).onEntry = disableBoth;
  ListenerOn(right).onEntry = disableBoth;
  ListenerOn(player.trigger).onEntry = disableBoth;
  Step(1);
  // The player's box now spans -0.5 to 0.5 in x and overlaps the left coin (-0.9 to 0.1) and the
  // right one (-0.1 to 0.9), so two entries queue up.
  player.root.SetPosition({0, 0, 0});  // lands on both coins in one step
  Step(2);
  // The entry being told reaches both its sides; the other coin's queued entry is dropped.
  ASSERT_EQ(entries.size(), 2u);
  const bool metLeft = Heard() == Met("player trigger", "left");
  EXPECT_TRUE(metLeft || Heard() == Met("player trigger", "right")) << entries[0] << " / " << entries[1];
  EXPECT_EQ(world.FixtureCount(), 1u);
}

TEST_F(DestructionSafetyTest, BodyDisabledOrDestroyedInAHandlerLeavesStaticColliders) {
  AddStaticTrigger("coin", {0, 0});
  AddStaticTrigger("gem", {0, 0});
  Player player = AddPlayer({0, 0}, {1, 0});
  ListenerOn(player.trigger).onEntry = [&](Collider&) { player.body.SetEnabled(false); };
  Step(1);
  EXPECT_EQ(entries.size(), 4u) << "the trigger is still enabled, so the second entry is told too";
  Step(1);
  // With its rigid body off, the trigger gets a static body of its own: coin, gem and trigger make
  // three.
  EXPECT_EQ(world.BodyCount(), 3u);
  EXPECT_EQ(player.trigger.GetComponent<Collider>()->AttachedRigidBody(), nullptr);

  // Back on its rigid body, the trigger reports its overlaps as new entries, and that is what
  // calls the second handler.
  player.body.SetEnabled(true);
  ListenerOn(player.trigger).onEntry = [&](Collider&) { engine.Destroy(player.body); };
  Step(2);
  EXPECT_EQ(player.root.GetComponent<RigidBody>(), nullptr);
  EXPECT_EQ(world.BodyCount(), 3u);
  EXPECT_EQ(world.FixtureCount(), 3u);
}

TEST_F(DestructionSafetyTest, DeactivatingThePlayerInAHandlerDropsItsOtherEntries) {
  AddStaticTrigger("coin", {0, 0});
  AddStaticTrigger("gem", {0, 0});
  Player player = AddPlayer({0, 0});
  ListenerOn(player.trigger).onEntry = [&](Collider&) { player.root.SetActive(false); };
  Step(2);
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(world.BodyCount(), 2u);
}

TEST_F(DestructionSafetyTest, LoadingASceneInsideAHandlerWaitsForTheFrameEnd) {
  engine.RegisterScene("next", [](Scene&) {});
  SceneObject& coin = AddStaticTrigger("coin", {0, 0});
  SceneObject& gem = AddStaticTrigger("gem", {0, 0});
  Player player = AddPlayer({0, 0});
  for (SceneObject* object : {&coin, &gem, &player.trigger}) {
    ListenerOn(*object).onEntry = [&](Collider&) { engine.LoadScene("next"); };
    object->AddComponent<EntryListener>(entries);  // next in line, still there: the swap waits
  }
  Step(1);
  EXPECT_EQ(entries.size(), 8u) << "both entries reach both listeners on both sides";
  EXPECT_EQ(engine.ActiveScene().Name(), "next");
  EXPECT_EQ(world.BodyCount(), 0u);
  // Two frames in the new scene, to exercise whatever might still refer to the old scene's
  // objects.
  Step(2);
}

TEST_F(DestructionSafetyTest, ThrowingHandlerIsLoggedAndTheOtherSideStillHears) {
  SceneObject& coin = AddStaticTrigger("coin", {0, 0});
  ListenerOn(coin).onEntry = [](Collider&) { throw std::runtime_error("coin handler failed"); };
  AddPlayer({0, 0});
  Step(1);
  EXPECT_EQ(Heard(), Met("player trigger", "coin"));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "coin handler failed"));
}

TEST_F(DestructionSafetyTest, DestroyingEverythingReturnsEveryBodyAndFixture) {
  AddStaticTrigger("coin", {0, 0});
  AddPlayer({0, 0}, {1, 0});
  Step(3);
  engine.ForEachObject([&](SceneObject& object) {
    // Destroying the roots is enough: the player's trigger is a child and its fixture goes with
    // the parent.
    if (object.Parent() == nullptr) engine.Destroy(object);
  });
  Step(1);
  EXPECT_EQ(world.BodyCount(), 0u);
  EXPECT_EQ(world.FixtureCount(), 0u);
}

// No PhysicsWorld in this engine.
using MissingWorldTest = testing::EngineTest;

TEST_F(MissingWorldTest, EachComponentLogsOneErrorAndStaysOut) {
  SceneObject& object = engine.CreateObject("lonely");
  RigidBody& body = object.AddComponent<RigidBody>();
  Collider& shape = object.AddComponent<PolygonCollider>();
  body.SetVelocity({1, 0});
  shape.SetEnabled(false);
  shape.SetEnabled(true);
  object.SetActive(false);
  object.SetActive(true);
  RunFrames(3);
  EXPECT_FALSE(body.HasBody());
  EXPECT_FLOAT_EQ(object.Position().x, 0.0f);
  // One error from the body and one from the collider; toggling the collider and the object must
  // not log again.
  EXPECT_EQ(log.entries.size(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No PhysicsWorld system in the engine: lonely"));
}

}  // namespace
}  // namespace jg
