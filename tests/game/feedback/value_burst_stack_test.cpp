/*
 * Checks how a value burst finds a free place beside those already showing, and how it is kept
 * within the field's width. ClearOf and InsideField are called directly, without an engine or any
 * stored state. Tables of named cases give the starting place, the bursts in the way and the
 * expected result, with side steps measured in whole burst widths.
 */
#include "game/feedback/value_burst_stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace jg {
namespace {

// Bursts exactly this far apart count as clear of each other, as the "one just beside" case shows.
constexpr float kStep = ValueBurstStack::kWidth;

TEST(ValueBurstStackTest, ABurstMovesAsideOnlyAsFarAsItMustToStayClear) {
  const struct {
    const char* name;
    Vector2 at;
    std::vector<Vector2> shown;
    Vector2 placed;
  } cases[] = {
      {"nothing showing", {1.0f, 5.0f}, {}, {1.0f, 5.0f}},
      {"one far above", {1.0f, 5.0f}, {{1.0f, 6.0f}}, {1.0f, 5.0f}},
      {"one just beside", {1.0f, 5.0f}, {{1.0f + kStep, 5.0f}}, {1.0f, 5.0f}},
      {"one in the way, right of the middle: left", {1.0f, 5.0f}, {{1.1f, 5.1f}}, {1.0f - kStep, 5.0f}},
      {"one in the way, left of the middle: right", {-1.0f, 5.0f}, {{-1.0f, 5.0f}}, {-1.0f + kStep, 5.0f}},
      {"inwards taken too: outwards", {1.0f, 5.0f}, {{1.0f, 5.0f}, {1.0f - kStep, 5.0f}}, {1.0f + kStep, 5.0f}},
      {"both sides taken: two steps in",
       {1.0f, 5.0f},
       {{1.0f, 5.0f}, {1.0f - kStep, 5.0f}, {1.0f + kStep, 5.0f}},
       {1.0f - 2.0f * kStep, 5.0f}},
      {"crowded all round: where it was eaten",
       {0.5f, 5.0f},
       {{0.5f, 5.0f}, {0.5f - kStep, 5.0f}, {0.5f + kStep, 5.0f}, {0.5f - 2 * kStep, 5.0f}, {0.5f + 2 * kStep, 5.0f}},
       {0.5f, 5.0f}},
  };
  // The rows fix the order of tries: one step towards the middle, one outwards, then two inwards.
  // From x = 1 with a burst on the spot and one on either side, the result is 1 - 2 * kStep. With
  // two places taken on both sides as well, the burst returns to its starting point and overlaps.
  // The height stays the same throughout.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector2 placed = ValueBurstStack::ClearOf(c.at, c.shown);
    EXPECT_FLOAT_EQ(placed.x, c.placed.x);
    EXPECT_FLOAT_EQ(placed.y, c.placed.y);
  }
}

TEST(ValueBurstStackTest, ABurstAtTheFieldsEdgeKeepsItsWholeWidthOnScreen) {
  const float half = 2.8f;
  // The limit applies to the burst's centre, which has to stay a margin away from the edge for its
  // full width to show.
  const float limit = half - ValueBurstStack::kEdgeMargin;
  const struct {
    const char* name;
    float x;
    float placed;
  } cases[] = {
      {"middle", 0.0f, 0.0f},      {"inside", 1.5f, 1.5f},       {"just inside", limit, limit},
      {"right edge", 2.7f, limit}, {"left edge", -2.8f, -limit}, {"past the edge", 5.0f, limit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(ValueBurstStack::InsideField(c.x, half), c.placed);
  }
  // Half a width of 0.2 leaves no room between the two margins, so the result is 0 and not a limit
  // from the wrong side.
  EXPECT_FLOAT_EQ(ValueBurstStack::InsideField(1.0f, 0.2f), 0.0f) << "a field narrower than a burst: the middle";
}

TEST(ValueBurstStackTest, AtTheEdgeTheStepsStayInsideTheField) {
  const float half = 2.8f;
  const float limit = half - ValueBurstStack::kEdgeMargin;
  const std::vector<Vector2> atTheLeftEdge{{-limit, 5.0f}};
  // Eaten just right of one at the edge: inwards, never out past the edge and back onto it.
  EXPECT_FLOAT_EQ(ValueBurstStack::ClearOf({-2.5f, 5.0f}, atTheLeftEdge, half).x, -limit + kStep);
  // Both bursts end one step from the clamped edge position, not one step from where they were
  // eaten, so x = -2.5 and x = -2.7 give the same place.
  EXPECT_FLOAT_EQ(ValueBurstStack::ClearOf({-2.7f, 5.1f}, atTheLeftEdge, half).x, -limit + kStep);
}

}  // namespace
}  // namespace jg
