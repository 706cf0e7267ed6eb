#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/physics_fixture.h"

namespace jg {
namespace {

using testing::PhysicsTest;

class BodyMotionTest : public PhysicsTest {
 protected:
  // A body whose only collider is a trigger, like the player.
  RigidBody& AddSensorBody(const std::string& name, Vector3 position) {
    SceneObject& object = engine.CreateObject(name);
    object.SetPosition(position);
    object.AddComponent<PolygonCollider>();
    return object.AddComponent<RigidBody>();
  }
};

struct FallCase {
  float gravityScale;
  float drag;
};

class TerminalSpeedTest : public BodyMotionTest, public ::testing::WithParamInterface<FallCase> {};

// Box2D integrates v += h g s, then damps v *= 1 / (1 + h d). The fixed point v = (v + h g s) / (1 + h d)
// gives v h d = h g s, so the terminal speed is g s / d for any step h.
TEST_P(TerminalSpeedTest, FallingBodyReachesTheDampedFixedPoint) {
  const FallCase fall = GetParam();
  RigidBody& body = AddSensorBody("faller", {0, 0, 0});
  body.SetGravityScale(fall.gravityScale);
  body.SetLinearDrag(fall.drag);
  Step(500);
  const float terminal = -9.81f * fall.gravityScale / fall.drag;
  EXPECT_NEAR(body.Velocity().y, terminal, std::fabs(terminal) * 0.01f);
  EXPECT_FLOAT_EQ(body.Velocity().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(GravityAndDrag, TerminalSpeedTest,
                         ::testing::Values(FallCase{1.0f, 1.0f}, FallCase{2.0f, 4.0f}, FallCase{0.5f, 10.0f},
                                           FallCase{3.0f, 0.7f}));

TEST_F(BodyMotionTest, WithoutGravityASetVelocityMovesInAStraightLine) {
  RigidBody& body = AddSensorBody("glider", {1, 2, 0});
  body.SetGravityScale(0.0f);
  body.SetVelocity({3, -2});
  Step(50);  // one second
  const Vector3 position = body.Object().Position();
  EXPECT_NEAR(position.x, 4.0f, 1e-4f);
  EXPECT_NEAR(position.y, 0.0f, 1e-4f);
  EXPECT_NEAR(body.Velocity().x, 3.0f, 1e-5f);
  EXPECT_NEAR(body.Velocity().y, -2.0f, 1e-5f);
}

TEST_F(BodyMotionTest, StepsWritePositionAndRotationBackKeepingDepth) {
  RigidBody& body = AddSensorBody("spinner", {0, 0, 7});
  body.SetGravityScale(0.0f);
  body.SetVelocity({1, 0});
  body.SetAngularVelocity(90.0f);
  Step(50);
  const SceneObject& object = body.Object();
  EXPECT_NEAR(object.Position().x, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(object.Position().z, 7.0f);
  EXPECT_NEAR(object.Rotation(), 90.0f, 1e-3f);
  EXPECT_NEAR(body.AngularVelocity(), 90.0f, 1e-3f);
}

TEST_F(BodyMotionTest, FrozenRotationIgnoresAngularVelocity) {
  RigidBody& body = AddSensorBody("upright", {0, 0, 0});
  body.SetGravityScale(0.0f);
  body.SetFreezeRotation(true);
  body.SetAngularVelocity(90.0f);
  Step(10);
  EXPECT_FLOAT_EQ(body.Object().Rotation(), 0.0f);
}

TEST_F(BodyMotionTest, TypeChangesAtRunTimeStopAndRestartTheFall) {
  RigidBody& body = AddSensorBody("faller", {0, 0, 0});
  Step(10);
  body.SetType(BodyType::Static);
  const float heldAt = body.Object().Position().y;
  Step(10);
  EXPECT_FLOAT_EQ(body.Object().Position().y, heldAt);
  EXPECT_FLOAT_EQ(body.Velocity().y, 0.0f);

  // Box2D recomputes the mass from densities on a type change; a trigger-only body must keep falling.
  body.SetType(BodyType::Dynamic);
  Step(10);
  EXPECT_LT(body.Object().Position().y, heldAt - 0.1f);
}

TEST_F(BodyMotionTest, ReactivationRebuildsTheBodyAtTheTransformWithItsSettings) {
  RigidBody& body = AddSensorBody("pooled", {0, 0, 0});
  body.SetGravityScale(0.0f);
  body.SetVelocity({1, 0});
  Step(5);
  SceneObject& object = body.Object();
  object.SetActive(false);
  EXPECT_EQ(world.BodyCount(), 0u) << "an inactive object has no physics presence";

  object.SetPosition({5, 5, 0});
  body.SetLinearDrag(1.0f);
  Step(5);
  EXPECT_FLOAT_EQ(object.Position().x, 5.0f);

  object.SetActive(true);
  EXPECT_EQ(world.BodyCount(), 1u);
  Step(1);
  const float damped = 1.0f / (1.0f + kStep * 1.0f);
  EXPECT_NEAR(body.Velocity().x, damped, 1e-5f);
  EXPECT_NEAR(object.Position().x, 5.0f + damped * kStep, 1e-5f);
  EXPECT_FLOAT_EQ(object.Position().y, 5.0f);
}

TEST_F(BodyMotionTest, UnsimulatedBodyStaysAndTouchesNothing) {
  AddStaticTrigger("coin", {3, 0});
  RigidBody& body = AddSensorBody("ghost", {0, 0, 0});
  body.Object().AddComponent<testing::EntryListener>(entries);
  body.SetGravityScale(0.0f);
  body.SetSimulated(false);
  body.Object().SetPosition({3, 0, 0});
  body.SetVelocity({1, 0});
  Step(5);
  EXPECT_FLOAT_EQ(body.Object().Position().x, 3.0f);
  EXPECT_TRUE(entries.empty());

  body.SetSimulated(true);
  Step(2);
  EXPECT_EQ(Heard(), testing::Met("ghost", "coin"));
}

struct CollisionCase {
  float movingMass;
  float restingMass;
};

class MassTest : public BodyMotionTest, public ::testing::WithParamInterface<CollisionCase> {};

// Solid boxes without restitution end up moving together: momentum m v is shared by both masses.
TEST_P(MassTest, SolidBodiesShareMomentumByMass) {
  const CollisionCase masses = GetParam();
  auto addBox = [&](const std::string& name, float x, float mass) -> RigidBody& {
    RigidBody& body = AddSensorBody(name, {x, 0, 0});
    body.GetComponent<PolygonCollider>()->SetTrigger(false);
    body.SetGravityScale(0.0f);
    body.SetMass(mass);
    return body;
  };
  RigidBody& moving = addBox("moving", 0.0f, masses.movingMass);
  RigidBody& resting = addBox("resting", 3.0f, masses.restingMass);
  moving.SetVelocity({2, 0});
  Step(150);
  const float shared = 2.0f * masses.movingMass / (masses.movingMass + masses.restingMass);
  EXPECT_NEAR(moving.Velocity().x, shared, shared * 0.02f);
  EXPECT_NEAR(resting.Velocity().x, shared, shared * 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Masses, MassTest,
                         ::testing::Values(CollisionCase{1.0f, 1.0f}, CollisionCase{3.0f, 1.0f},
                                           CollisionCase{1.0f, 3.0f}));

TEST_F(BodyMotionTest, NonPositiveMassIsRefused) {
  RigidBody& body = AddSensorBody("body", {0, 0, 0});
  body.SetMass(2.0f);
  body.SetMass(0.0f);
  body.SetMass(-1.0f);
  EXPECT_FLOAT_EQ(body.Mass(), 2.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "mass must be positive"));
}

class TeleportTest : public BodyMotionTest, public ::testing::WithParamInterface<BodyType> {};

TEST_P(TeleportTest, WritingTheTransformMovesTheBodyThereKeepingItsVelocity) {
  const BodyType type = GetParam();
  Player probe = AddPlayer({10, 0});
  RigidBody& body = AddSensorBody("moved", {0, 0, 0});
  body.Object().AddComponent<testing::EntryListener>(entries);
  body.SetType(type);
  body.SetGravityScale(0.0f);
  body.SetVelocity({0, 1});
  Step(3);
  ASSERT_TRUE(entries.empty());

  body.Object().SetPosition({10, 0, 0});
  Step(2);
  EXPECT_EQ(Heard(), testing::Met("moved", "player trigger"));
  if (type != BodyType::Static) {
    EXPECT_NEAR(body.Object().Position().x, 10.0f, 1e-5f) << "not pulled back by the write-back";
    EXPECT_NEAR(body.Object().Position().y, 2 * kStep, 1e-5f);
    EXPECT_NEAR(body.Velocity().y, 1.0f, 1e-5f);
  }
  EXPECT_FLOAT_EQ(probe.root.Position().x, 10.0f);

  body.Object().SetPosition({10.2f, 0, 0});  // still overlapping: the same entry goes on
  Step(2);
  EXPECT_EQ(entries.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(BodyTypes, TeleportTest,
                         ::testing::Values(BodyType::Dynamic, BodyType::Kinematic, BodyType::Static));

TEST_F(BodyMotionTest, MovingTheParentOfABodysObjectMovesTheBody) {
  SceneObject& rig = engine.CreateObject("rig");
  SceneObject& child = rig.CreateChild("carried");
  child.SetLocalPosition({1, 0, 0});
  child.AddComponent<PolygonCollider>();
  RigidBody& body = child.AddComponent<RigidBody>();
  body.SetGravityScale(0.0f);
  body.SetVelocity({1, 0});
  Step(1);
  rig.SetPosition({0, 5, 0});
  Step(1);
  EXPECT_NEAR(child.Position().x, 1.0f + 2 * kStep, 1e-5f);
  EXPECT_NEAR(child.Position().y, 5.0f, 1e-5f);
}

}  // namespace
}  // namespace jg
