/*
 * Covers the way from a list of points to a usable collider outline. The table runs
 * PolygonOutline::Check on good and bad shapes, the frame tests check how InFrameOf carries points
 * from one object's space to another's, and the last test checks that PolygonCollider keeps its
 * old outline when a new one is refused. None of them needs a physics world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/polygon_outline.h"
#include "tests/platform/physics/physics_fixture.h"

namespace jg {
namespace {

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct OutlineCase {
  std::string name;
  std::vector<Vector2> points;
  OutlineProblem expected;
};

class OutlineCheckTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineCheckTest, AcceptsConvexPolygonsBox2dCanTake) {
  EXPECT_EQ(PolygonOutline::Check(GetParam().points), GetParam().expected);
}

// Either winding is accepted, and so is a point in the middle of an edge. Eight points pass and
// nine fail, as Box2D takes at most eight by default. EvenBowTie encloses equal areas in opposite
// directions, which cancel to zero, so it counts as TooSmall, while the lopsided BowTie keeps a
// net area and is NotConvex. Pentagram turns the same way at every corner but winds round twice,
// so checking the turn directions alone would let it through.
INSTANTIATE_TEST_SUITE_P(
    Outlines, OutlineCheckTest,
    ::testing::Values(
        OutlineCase{"Triangle", {{0, 0}, {1, 0}, {0, 1}}, OutlineProblem::None},
        OutlineCase{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, OutlineProblem::None},
        OutlineCase{"PointOnAnEdge", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, OutlineProblem::None},
        OutlineCase{"Octagon",
                    {{1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}},
                    OutlineProblem::None},
        OutlineCase{"TwoPoints", {{0, 0}, {1, 0}}, OutlineProblem::TooFewPoints},
        OutlineCase{"NinePoints",
                    {{1, 0},
                     {0.8f, 0.6f},
                     {0.3f, 0.95f},
                     {-0.3f, 0.95f},
                     {-0.8f, 0.6f},
                     {-1, 0},
                     {-0.8f, -0.6f},
                     {0, -1},
                     {0.8f, -0.6f}},
                    OutlineProblem::TooManyPoints},
        OutlineCase{"RepeatedPoint", {{0, 0}, {1, 0}, {1, 0.001f}, {0, 1}}, OutlineProblem::TooSmall},
        OutlineCase{"AllOnALine", {{0, 0}, {1, 0}, {2, 0}}, OutlineProblem::TooSmall},
        OutlineCase{"Arrowhead", {{0, 0}, {2, 1}, {0, 2}, {0.5f, 1}}, OutlineProblem::NotConvex},
        OutlineCase{"BowTie", {{0, 0}, {2, 2}, {2, 0}, {0, 1}}, OutlineProblem::NotConvex},
        OutlineCase{"EvenBowTie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, OutlineProblem::TooSmall},
        OutlineCase{"Pentagram",
                    {{0, 1}, {0.59f, -0.81f}, {-0.95f, 0.31f}, {0.95f, 0.31f}, {-0.59f, -0.81f}},
                    OutlineProblem::NotConvex}),
    [](const ::testing::TestParamInfo<OutlineCase>& info) { return info.param.name; });

using OutlineFrameTest = testing::EngineTest;

void ExpectPoints(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected) {
  // Stops this helper on a length mismatch, before the loop could index past the shorter list.
  // Points are compared in order, so a reordered outline fails too.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << "point " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << "point " << i;
  }
}

// The scales multiply to 2 in x and 2 * 1.5 = 3 in y, so the corner (0.5, 0.5) becomes (1, 1.5).
// The position and both rotations must leave no trace.
TEST_F(OutlineFrameTest, ObjectsOwnFrameKeepsItsScaleButNotItsPlaceOrTurn) {
  SceneObject& parent = engine.CreateObject("parent");
  parent.SetLocalRotation(20);
  parent.SetLocalScale({2, 2, 1});
  SceneObject& owner = parent.CreateChild("owner");
  owner.SetPosition({5, 5, 0});
  owner.SetLocalRotation(10);
  owner.SetLocalScale({1, 1.5f, 1});
  const std::vector<Vector2> square{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};
  ExpectPoints(PolygonOutline::InFrameOf(owner, square, owner), {{-1, -1.5f}, {1, -1.5f}, {1, 1.5f}});
}

// The body's position of 10 and its turn of 45 degrees must not show in the result, since the
// points are relative to the body; only its scale is applied.
TEST_F(OutlineFrameTest, ChildOutlineIsPlacedInItsBodysFrame) {
  SceneObject& body = engine.CreateObject("body");
  body.SetPosition({10, 0, 0});
  body.SetLocalRotation(45);
  body.SetLocalScale({2, 2, 1});
  SceneObject& child = body.CreateChild("child");
  child.SetLocalPosition({1, 0, 0});
  child.SetLocalRotation(90);
  // Child local (1, 0) turns to (0, 1), sits 1 right of the body's origin, all doubled by the body's scale.
  ExpectPoints(PolygonOutline::InFrameOf(child, std::vector<Vector2>{{1, 0}, {0, 0}}, body), {{2, 2}, {2, 0}});
}

using PolygonColliderTest = testing::EngineTest;

TEST_F(PolygonColliderTest, RejectedOutlineIsLoggedAndTheOldOneKept) {
  PolygonCollider& shape = engine.CreateObject("coin").AddComponent<PolygonCollider>();
  // A 2 by 1 box centred on (1, 0) runs from 0 to 2 in x and from -0.5 to 0.5 in y.
  ASSERT_TRUE(shape.SetBox(2.0f, 1.0f, {1, 0}));
  const std::vector<Vector2> box = shape.Points();
  EXPECT_EQ(box, (std::vector<Vector2>{{0, -0.5f}, {2, -0.5f}, {2, 0.5f}, {0, 0.5f}}));

  EXPECT_FALSE(shape.SetPoints({{0, 0}, {2, 1}, {0, 2}, {0.5f, 1}}));
  EXPECT_FALSE(shape.SetBox(0.0f, 1.0f));
  EXPECT_EQ(shape.Points(), box);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "PolygonCollider on coin kept its outline: the new one is not convex"));
}

}  // namespace
}  // namespace jg
