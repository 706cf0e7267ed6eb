#include <gtest/gtest.h>

#include "tests/platform/physics/physics_fixture.h"

namespace jg {
namespace {

using testing::EntryListener;
using testing::Met;
using testing::PhysicsTest;
using testing::Then;

using ColliderAttachmentTest = PhysicsTest;

TEST_F(ColliderAttachmentTest, ColliderRidesTheNearestEnabledBodyUpItsTree) {
  SceneObject& rig = engine.CreateObject("rig");
  RigidBody& outer = rig.AddComponent<RigidBody>();
  SceneObject& arm = rig.CreateChild("arm");
  RigidBody& inner = arm.AddComponent<RigidBody>();
  SceneObject& hand = arm.CreateChild("hand");
  const Collider& handShape = hand.AddComponent<PolygonCollider>();
  const Collider& rigShape = rig.AddComponent<PolygonCollider>();
  EXPECT_EQ(handShape.AttachedRigidBody(), &inner);
  EXPECT_EQ(rigShape.AttachedRigidBody(), &outer);

  inner.SetEnabled(false);
  EXPECT_EQ(handShape.AttachedRigidBody(), &outer);
  Step(1);
  EXPECT_EQ(world.BodyCount(), 1u);
  EXPECT_EQ(world.FixtureCount(), 2u);
}

TEST_F(ColliderAttachmentTest, RemovedBodyLeavesItsCollidersStaticFollowingTheirTransform) {
  Player player = AddPlayer({0, 0}, {1, 0});
  Player probe = AddPlayer({20, 0});
  probe.root.SetName("probe");
  probe.trigger.SetName("probe trigger");
  Step(5);
  engine.Destroy(player.body);
  Step(1);
  const float stoppedAt = player.root.Position().x;
  Step(5);
  EXPECT_FLOAT_EQ(player.root.Position().x, stoppedAt);
  EXPECT_EQ(player.trigger.GetComponent<Collider>()->AttachedRigidBody(), nullptr);
  EXPECT_EQ(world.BodyCount(), 2u) << "the probe's body and the trigger's hidden static one";
  EXPECT_TRUE(entries.empty());

  player.root.SetPosition({20, 0, 0});  // the parent moves; the trigger on its child must follow
  Step(2);
  EXPECT_EQ(Heard(), Met("player trigger", "probe trigger"));
}

// A body and a collider on one object watch the same transform: whichever leaves, and whichever was
// added first, the other still hears of the object's moves.
TEST_F(ColliderAttachmentTest, BodyStillFollowsItsObjectAfterTheColliderBesideItGoes) {
  for (const bool bodyFirst : {true, false}) {
    SCOPED_TRACE(bodyFirst ? "body added first" : "collider added first");
    SceneObject& crate = engine.CreateObject("crate");
    if (!bodyFirst) crate.AddComponent<PolygonCollider>();
    crate.AddComponent<RigidBody>().SetGravityScale(0.0f);
    if (bodyFirst) crate.AddComponent<PolygonCollider>();
    Step(1);
    crate.GetComponent<Collider>()->SetEnabled(false);
    Step(1);
    crate.SetPosition({5, 0, 0});
    Step(2);
    EXPECT_FLOAT_EQ(crate.Position().x, 5.0f) << "the body was moved there, not the object moved back";
  }
}

TEST_F(ColliderAttachmentTest, ColliderStillFollowsItsObjectAfterTheBodyBesideItGoes) {
  for (const bool bodyFirst : {true, false}) {
    SCOPED_TRACE(bodyFirst ? "body added first" : "collider added first");
    const float row = bodyFirst ? 0.0f : 10.0f;
    SceneObject& crate = engine.CreateObject(bodyFirst ? "first crate" : "second crate");
    crate.SetPosition({0, row, 0});
    if (bodyFirst) crate.AddComponent<RigidBody>().SetGravityScale(0.0f);
    crate.AddComponent<PolygonCollider>();
    crate.AddComponent<EntryListener>(entries);
    if (!bodyFirst) crate.AddComponent<RigidBody>().SetGravityScale(0.0f);
    AddPlayer({5, row});
    Step(1);
    crate.GetComponent<RigidBody>()->SetEnabled(false);
    Step(1);
    ASSERT_TRUE(entries.empty());
    crate.SetPosition({5, row, 0});
    Step(2);
    EXPECT_EQ(Heard(), Met(crate.Name(), "player trigger"));
    entries.clear();
  }
}

TEST_F(ColliderAttachmentTest, BodyAddedAtRunTimeTakesOverAStaticCollider) {
  AddStaticTrigger("coin", {3, 0});
  SceneObject& crate = AddStaticTrigger("crate", {0, 0});
  Step(2);
  EXPECT_EQ(world.BodyCount(), 2u);

  RigidBody& body = crate.AddComponent<RigidBody>();
  body.SetGravityScale(0.0f);
  body.SetVelocity({5, 0});
  Step(1);
  EXPECT_EQ(world.BodyCount(), 2u) << "the crate's hidden static body went";
  EXPECT_EQ(crate.GetComponent<Collider>()->AttachedRigidBody(), &body);
  Step(30);
  EXPECT_EQ(Heard(), Met("crate", "coin"));
}

TEST_F(ColliderAttachmentTest, StaticColliderMovedUnderABodyRidesIt) {
  SceneObject& magnet = AddStaticTrigger("magnet", {5, 0});
  Player player = AddPlayer({0, 0}, {1, 0});
  Step(2);
  EXPECT_EQ(world.BodyCount(), 2u);

  magnet.SetParent(&player.root);
  Step(1);
  EXPECT_EQ(magnet.GetComponent<Collider>()->AttachedRigidBody(), &player.body);
  EXPECT_EQ(world.BodyCount(), 1u);
  EXPECT_EQ(world.FixtureCount(), 2u);
  Step(10);
  EXPECT_NEAR(magnet.Position().x, 5.0f + 11 * kStep, 1e-4f) << "carried along from where it was picked up";

  magnet.SetParent(nullptr);
  Step(1);
  EXPECT_EQ(magnet.GetComponent<Collider>()->AttachedRigidBody(), nullptr);
  EXPECT_EQ(world.BodyCount(), 2u);
}

TEST_F(ColliderAttachmentTest, ScaleOfTheTreeShapesTheOutlineWithoutReportingTwice) {
  AddPlayer({1.5f, 0});  // 1 x 1: reaches in to x = 1
  SceneObject& cluster = engine.CreateObject("cluster");
  SceneObject& coin = cluster.CreateChild("coin");
  coin.AddComponent<PolygonCollider>().SetBox(1.0f, 1.0f);
  coin.AddComponent<EntryListener>(entries);
  Step(3);
  EXPECT_TRUE(entries.empty()) << "1 x 1 at the origin: out of reach";

  cluster.SetLocalScale({2, 2, 1});  // the coin now reaches to x = 1
  Step(2);
  EXPECT_EQ(Heard(), Met("player trigger", "coin"));

  // Growing and shifting while still overlapping is the same entry going on.
  cluster.SetLocalScale({3, 3, 1});
  Step(2);
  coin.SetLocalPosition({0.1f, 0, 0});
  Step(2);
  EXPECT_EQ(Heard(), Met("player trigger", "coin"));
}

TEST_F(ColliderAttachmentTest, ScalingTheBodysObjectScalesTheCollidersItCarries) {
  AddStaticTrigger("coin", {1.8f, 0});
  Player player = AddPlayer({0, 0});
  Step(2);
  EXPECT_TRUE(entries.empty());

  player.root.SetLocalScale({3, 3, 1});  // the child's 1 x 1 trigger now reaches to x = 1.5
  Step(2);
  EXPECT_EQ(Heard(), Met("player trigger", "coin"));
}

TEST_F(ColliderAttachmentTest, ColliderOnAChildOfABodyFollowsItsLocalTransform) {
  AddStaticTrigger("coin", {0, 3});
  Player player = AddPlayer({0, 0});
  Step(2);
  EXPECT_TRUE(entries.empty());

  player.trigger.SetLocalPosition({0, 3, 0});  // the body stays, its child's shape moves
  Step(2);
  EXPECT_EQ(Heard(), Met("player trigger", "coin"));
  EXPECT_FLOAT_EQ(player.root.Position().y, 0.0f);
}

TEST_F(ColliderAttachmentTest, ColliderScaledToNothingTouchesNothingUntilItGrows) {
  SceneObject& coin = AddStaticTrigger("coin", {0, 0});
  coin.SetLocalScale({0, 0, 1});
  AddPlayer({0, 0});
  Step(3);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(world.FixtureCount(), 1u);

  coin.SetLocalScale({1, 1, 1});
  Step(2);
  EXPECT_EQ(Heard(), Met("player trigger", "coin"));
}

TEST_F(ColliderAttachmentTest, DeactivatedTreeLeavesPhysicsAndReturnsWithAFreshEntry) {
  AddStaticTrigger("coin", {0, 0});
  Player player = AddPlayer({0, 0});
  Step(2);
  player.root.SetActive(false);
  EXPECT_EQ(world.BodyCount(), 1u);
  EXPECT_EQ(world.FixtureCount(), 1u);
  Step(2);

  player.root.SetActive(true);
  Step(2);
  EXPECT_EQ(world.BodyCount(), 2u);
  EXPECT_EQ(Heard(), Then({Met("player trigger", "coin"), Met("player trigger", "coin")}));
}

}  // namespace
}  // namespace jg
