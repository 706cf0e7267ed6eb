// The drifting sky objects and the fixed ladder of height marks.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/world/bg_spawner.h"
#include "game/world/sky_object.h"
#include "platform/physics/polygon_collider.h"
#include "platform/physics/rigid_body.h"
#include "tests/game/world/world_fixture.h"

namespace jg {
namespace {

// Half the stage width in world units. The ladder's log line pairs it with a half height of 5, and
// 5 * 9 / 16 = 2.8125.
constexpr float kHalfField = 2.8125f;

// The direction gives only the sign, never the size: -1e-7 still yields the full 4 to the right,
// so there is no dead zone around zero. -0.0f goes left like 0.0f because the two compare equal,
// which a test of the sign bit would get wrong.
TEST(SkyObjectDriftTest, ADirectionOfZeroOrMoreDriftsLeft) {
  const struct {
    float direction;
    int speed;
    Vector2 velocity;
  } cases[] = {{0.0f, 2, {-2.0f, 0.0f}},
               {1.0f, 5, {-5.0f, 0.0f}},
               {-0.0f, 3, {-3.0f, 0.0f}},
               {-1e-7f, 4, {4.0f, 0.0f}},
               {-1.0f, 2, {2.0f, 0.0f}}};
  for (const auto& c : cases) {
    EXPECT_EQ(SkyObject::DriftVelocity(c.direction, c.speed), c.velocity) << c.direction;
  }
}

class SkyObjectTest : public testing::SceneTest {
 protected:
  SkyObject& AddSkyObject(Vector3 at) {
    SceneObject& object = engine.CreateObject("Cloud");
    object.SetPosition(at);
    object.AddComponent<SpriteRenderer>(testing::PlainSprite());
    return object.AddComponent<SkyObject>();
  }
  static float Speed(const SkyObject& sky) { return std::abs(sky.Body()->Velocity().x); }
};

TEST_F(SkyObjectTest, DriftsOnlyWhileSeenAndStaysWhereItWasLeft) {
  SkyObject& sky = AddSkyObject({0.0f, 40.0f, 0.0f});  // above the view
  Step(5);
  const std::size_t bodiesUnseen = physics.BodyCount();
  EXPECT_EQ(sky.Body(), nullptr);
  EXPECT_EQ(sky.Object().GetComponent<RigidBody>(), nullptr);
  EXPECT_FLOAT_EQ(sky.StageLimits().x, kHalfField);

  std::set<int> speeds;
  // The speed is drawn anew on each visit, from 2 to 5. Were the four equally likely, 40 visits
  // would miss one of them with a chance of about 4 * 0.75^40, or 0.00004.
  for (int visit = 0; visit < 40; ++visit) {
    cameraObject.SetPosition({0.0f, 40.0f, -10.0f});
    Step();
    ASSERT_NE(sky.Body(), nullptr);
    const PolygonCollider* collider = sky.Object().GetComponent<PolygonCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsTrigger());
    EXPECT_EQ(sky.Body()->GravityScale(), 0.0f);
    EXPECT_EQ(sky.Body()->Velocity().y, 0.0f);
    speeds.insert(static_cast<int>(Speed(sky)));
    Step(3);

    cameraObject.SetPosition({0.0f, 0.0f, -10.0f});
    Step();
    EXPECT_EQ(sky.Body(), nullptr);
    // Body() is null one step after the object leaves the view. The components get one more step,
    // after which they may be gone or merely disabled; both pass, as long as the body count falls
    // back.
    Step();
    const RigidBody* kept = sky.Object().GetComponent<RigidBody>();
    EXPECT_TRUE(kept == nullptr || !kept->Enabled()) << "out of physics again";
    const PolygonCollider* keptCollider = sky.Object().GetComponent<PolygonCollider>();
    EXPECT_TRUE(keptCollider == nullptr || !keptCollider->Enabled());
    EXPECT_EQ(physics.BodyCount(), bodiesUnseen) << "its body left the world";
    const Vector3 left = sky.Object().Position();
    Step(5);
    EXPECT_EQ(sky.Object().Position(), left) << "still while unseen";
    // Undoes the drift of this visit, so that 40 visits don't add up and carry the object away
    // from x = 0.
    sky.Object().SetPosition({0.0f, 40.0f, 0.0f});
  }
  EXPECT_EQ(speeds, (std::set<int>{2, 3, 4, 5}));
}

TEST_F(SkyObjectTest, BodyMadeAheadStaysOutOfPhysicsUntilSeenAndIsTheOneUsed) {
  const std::size_t bodiesBefore = physics.BodyCount();
  SkyObject& sky = AddSkyObject({0.0f, 40.0f, 0.0f});  // above the view
  sky.PrepareBody();
  sky.PrepareBody();  // a second call makes nothing more
  Step(3);
  // Counted after both PrepareBody calls, so the equal count further down shows that coming into
  // view adds no component.
  const std::size_t components = sky.Object().ComponentCount();
  RigidBody* prepared = sky.Object().GetComponent<RigidBody>();
  ASSERT_NE(prepared, nullptr);
  EXPECT_FALSE(prepared->Enabled());
  EXPECT_FALSE(sky.Object().GetComponent<PolygonCollider>()->Enabled());
  EXPECT_EQ(sky.Body(), nullptr);
  EXPECT_EQ(physics.BodyCount(), bodiesBefore) << "neither a body nor a static shape while unseen";

  cameraObject.SetPosition({0.0f, 40.0f, -10.0f});
  Step();
  EXPECT_EQ(sky.Body(), prepared);
  EXPECT_TRUE(sky.Object().GetComponent<PolygonCollider>()->IsTrigger());
  EXPECT_EQ(physics.BodyCount(), bodiesBefore + 1);
  EXPECT_EQ(sky.Object().ComponentCount(), components);
  const float startX = sky.Object().Position().x;
  Step(3);
  EXPECT_NE(sky.Object().Position().x, startX) << "it drifts like one given its body when first seen";
}

TEST_F(SkyObjectTest, BouncesAtTheEdgesAndJittersBeyondThem) {
  const struct {
    float x;
    bool reverses;
  } cases[] = {{kHalfField, true}, {-kHalfField, true}, {kHalfField - 0.01f, false}, {0.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    SkyObject& sky = AddSkyObject({c.x, 0.0f, 0.0f});
    Step();
    ASSERT_NE(sky.Body(), nullptr);
    const_cast<RigidBody*>(sky.Body())->SetVelocity({0.1f, 0.0f});
    // The step above has already let the object drift, so it goes back to the exact edge.
    // OnPhysicsStep is then called by hand, which gives one bounce check with no movement in
    // between: x = 2.8125 flips, 2.8025 doesn't.
    sky.Object().SetPosition({c.x, 0.0f, 0.0f});
    sky.OnPhysicsStep();
    EXPECT_FLOAT_EQ(sky.Body()->Velocity().x, c.reverses ? -0.1f : 0.1f);
    engine.Destroy(sky.Object());
    Step();
  }

  // Far outside: the velocity flips every step and the object shakes in place outside the stage.
  SkyObject& lost = AddSkyObject({kHalfField + 0.4f, 0.0f, 0.0f});
  Step();
  ASSERT_NE(lost.Body(), nullptr);
  float previous = lost.Body()->Velocity().x;
  for (int step = 0; step < 6; ++step) {
    lost.OnPhysicsStep();
    EXPECT_FLOAT_EQ(lost.Body()->Velocity().x, -previous);
    previous = lost.Body()->Velocity().x;
  }
  // Flipping depends on the position alone, so moves out and back cancel. Even at speed 5 a step
  // would have to last 0.08 seconds to cross the 0.4 back to the edge.
  Step(30);
  EXPECT_GT(lost.Object().Position().x, kHalfField);
}

class BgSpawnerTest : public testing::SceneTest {
 protected:
  testing::WorldTemplates world;
};

TEST_F(BgSpawnerTest, LaysAThousandMarksFromTheStartPointUp) {
  // The second base tells heights, which count from the start point, from labels, which begin at 0
  // either way.
  for (const float base : {0.0f, 120.0f}) {
    SCOPED_TRACE(base);
    SceneObject& start = engine.CreateObject("StartPoint");
    start.SetPosition({0.0f, base, 0.0f});
    {
      Engine::ConstructionScope wiring(engine);
      BgSpawner& ladder = engine.CreateObject("BgSpawner").AddComponent<BgSpawner>();
      ladder.heightPrefab = &world.mark;
      ladder.markerRectWidth = 1.0f;
      ladder.StartPoint = start;
    }
    // Otherwise the stageDimensions line of the first round would satisfy the check in the second.
    log.entries.clear();
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "stageDimensions 2.8125, 5"));
    ASSERT_EQ(start.ChildCount(), 1000u);
    const SceneObject& lowest = start.Child(0);
    const SceneObject& highest = start.Child(999);
    EXPECT_EQ(lowest.Name(), "HeightMarker_0");
    EXPECT_EQ(lowest.GetComponent<WorldText>()->text, "0");
    EXPECT_FLOAT_EQ(lowest.Position().y, base);
    // A mark 1 wide has its centre half a width in from the left edge: 0.5 - 2.8125 = -2.3125.
    EXPECT_FLOAT_EQ(lowest.Position().x, 0.5f - kHalfField);
    EXPECT_EQ(highest.Name(), "HeightMarker_4995");
    EXPECT_EQ(highest.GetComponent<WorldText>()->text, "4995");
    // Mark i stands 50 * i above the start point and reads 5 * i: for 999 that is 49950 and 4995.
    EXPECT_FLOAT_EQ(highest.Position().y, base + 49950.0f);
    // Fixed: they follow the start point and nothing else.
    start.SetPosition({0.0f, base + 10.0f, 0.0f});
    Step(3);
    EXPECT_FLOAT_EQ(start.Child(0).Position().y, base + 10.0f);
    engine.Destroy(start);
    Step();
  }
}

}  // namespace
}  // namespace jg
