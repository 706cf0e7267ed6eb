/*
 * Checks when overlapping colliders report a trigger entry and who hears it. Objects are placed or
 * moved, Step advances the world by 0.02 seconds a frame, and the journal is compared through
 * Heard, which sorts the two sides of each entry. An entry is told once per overlap, and again
 * only after the colliders have parted or one was switched off and on.
 */
#include <gtest/gtest.h>

#include "tests/platform/physics/physics_fixture.h"

namespace jg {
namespace {

using testing::EntryJournal;
using testing::EntryListener;
using testing::Met;
using testing::PhysicsTest;
using testing::Then;

using TriggerEntryTest = PhysicsTest;

TEST_F(TriggerEntryTest, PlayerTriggerOnAChildHearsEachRewardOnceWithBothSidesTold) {
  // The trigger moves 0.1 a step and both boxes are 1 wide, so it overlaps the coin from x = 2 to
  // 4 and the gem from 5 to 7. The coin must report once although the overlap lasts some twenty
  // steps.
  SceneObject& coin = AddStaticTrigger("coin", {3, 0});
  AddStaticTrigger("gem", {6, 0});
  Player player = AddPlayer({0, 0}, {5, 0});
  EntryJournal rootEntries;
  player.root.AddComponent<EntryListener>(rootEntries);
  Collider* heardOther = nullptr;
  player.trigger.GetComponent<EntryListener>()->onEntry = [&](Collider& other) {
    // Keeps the first collider heard, so the gem's later entry can't replace the coin's.
    if (heardOther == nullptr) heardOther = &other;
  };

  Step(40);  // x = 4: inside the coin for a while, not yet at the gem
  EXPECT_EQ(Heard(), Met("player trigger", "coin"));
  EXPECT_EQ(heardOther, coin.GetComponent<PolygonCollider>());
  EXPECT_EQ(player.trigger.GetComponent<Collider>()->AttachedRigidBody(), &player.body);

  Step(40);
  EXPECT_EQ(Heard(), Then({Met("player trigger", "coin"), Met("player trigger", "gem")}));
  EXPECT_TRUE(rootEntries.empty()) << "only the colliders' own objects are told";
}

TEST_F(TriggerEntryTest, LeavingAndComingBackIsANewEntry) {
  AddStaticTrigger("coin", {2, 0});
  Player player = AddPlayer({0, 0}, {5, 0});
  Step(40);  // through and out the far side
  player.body.SetVelocity({-5, 0});
  // From x = 4 back to 2, which ends right on the coin: one entry on the way out and one on the
  // return.
  Step(20);
  EXPECT_EQ(Heard(), Then({Met("player trigger", "coin"), Met("player trigger", "coin")}));
}

class ToggledSideTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ToggledSideTest, DisabledColliderFallsSilentAndReportsAfreshWhenEnabledAgain) {
  const bool togglePlayer = GetParam();
  SceneObject& coin = AddStaticTrigger("coin", {0, 0});
  Player player = AddPlayer({0, 0});
  Step(2);
  ASSERT_EQ(entries.size(), 2u);
  entries.clear();

  Collider& toggled = *(togglePlayer ? player.trigger : coin).GetComponent<Collider>();
  toggled.SetEnabled(false);
  Step(3);
  // A shift of 0.2 keeps the boxes overlapping, so the entry after enabling comes from the switch
  // and not from moving in again.
  player.root.SetPosition({0.2f, 0, 0});  // moves about inside while the collider is off
  Step(3);
  EXPECT_TRUE(entries.empty());

  toggled.SetEnabled(true);
  Step(2);
  EXPECT_EQ(Heard(), Met("player trigger", "coin"));
}

INSTANTIATE_TEST_SUITE_P(PlayerOrReward, ToggledSideTest, ::testing::Bool());

class AddedLaterTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AddedLaterTest, ColliderAddedAtRunTimeReportsItsOverlap) {
  const bool addToPlayer = GetParam();
  SceneObject& coin = AddStaticTrigger("coin", {0, 0});
  Player player = AddPlayer({0, 0});
  SceneObject& late = addToPlayer ? player.root.CreateChild("late trigger") : coin;
  if (addToPlayer) {
    late.AddComponent<EntryListener>(entries);
  }
  Step(3);
  // Drops the entry of the colliders that overlapped from the start, leaving the journal to the
  // late collider. The late trigger shares the player's body, and Box2D makes no contact between
  // fixtures of one body.
  entries.clear();

  late.AddComponent<PolygonCollider>().SetBox(0.5f, 0.5f);
  Step(1);
  if (addToPlayer) {
    EXPECT_EQ(Heard(), Met("late trigger", "coin"));
    EXPECT_EQ(late.GetComponent<Collider>()->AttachedRigidBody(), &player.body);
  } else {
    // The coin's first collider has overlapped all along; only the new one is an entry.
    EXPECT_EQ(Heard(), Met("player trigger", "coin"));
  }
}

INSTANTIATE_TEST_SUITE_P(PlayerOrReward, AddedLaterTest, ::testing::Bool());

TEST_F(TriggerEntryTest, OnlyCreatedEnabledComponentsOfActiveObjectsAreTold) {
  SceneObject& coin = AddStaticTrigger("coin", {0, 0});
  EntryJournal disabledEntries;
  // A second listener on the same coin with its own journal, so its silence can be told apart from
  // the enabled one's.
  coin.AddComponent<EntryListener>(disabledEntries).SetEnabled(false);
  AddPlayer({3, 0});
  Step(1);
  coin.SetPosition({3, 0, 0});
  Step(3);
  EXPECT_EQ(Heard(), Met("player trigger", "coin"));
  EXPECT_TRUE(disabledEntries.empty());
}

TEST_F(TriggerEntryTest, SolidBodyFallingIntoATriggerIsReportedButSolidContactsAreNot) {
  // The cloud's box spans -1.25 to -0.75 in y. The crate starts above it and falls through to the
  // floor, whose top is at -2.5.
  AddStaticTrigger("cloud", {0, -1}, 0.5f);
  SceneObject& floor = engine.CreateObject("floor");
  floor.SetPosition({0, -3, 0});
  PolygonCollider& floorShape = floor.AddComponent<PolygonCollider>();
  floorShape.SetBox(10.0f, 1.0f);
  floorShape.SetTrigger(false);
  floor.AddComponent<EntryListener>(entries);

  SceneObject& crate = engine.CreateObject("crate");
  crate.AddComponent<PolygonCollider>().SetTrigger(false);
  crate.AddComponent<EntryListener>(entries);
  RigidBody& body = crate.AddComponent<RigidBody>();
  Step(150);
  EXPECT_EQ(Heard(), Met("crate", "cloud"));
  EXPECT_NEAR(crate.Position().y, -2.0f, 0.05f) << "the crate rests on the solid floor";
  EXPECT_NEAR(body.Velocity().y, 0.0f, 0.01f);
}

TEST_F(TriggerEntryTest, ASleepingBodyStillHearsARewardPlacedOnIt) {
  Player player = AddPlayer({0, 0});
  // AddPlayer turns sleeping off, so it has to be allowed again here.
  player.body.SetNeverSleep(false);
  Step(60);  // well past Box2D's half second at rest

  AddStaticTrigger("spawned", {0, 0});
  SceneObject& moved = AddStaticTrigger("moved", {10, 0});
  Step(60);  // asleep again
  // The sleeping player doesn't move, so the coin's move alone has to bring about the contact.
  moved.SetPosition({0.3f, 0, 0});
  Step(2);
  EXPECT_EQ(Heard(), Then({Met("player trigger", "spawned"), Met("player trigger", "moved")}));
}

}  // namespace
}  // namespace jg
