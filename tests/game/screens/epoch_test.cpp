/*
 * Checks the conversion of date-times to int epoch seconds, the distance between two such
 * readings, and the current time as read from a world clock that tests can set. That clock is
 * shared by the whole process, so the test that sets it switches back to the real one at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "game/screens/epoch.h"
#include "platform/core/world_clock.h"

namespace jg {
namespace {

// Truncation toward zero turns -1.5 s into -1, where rounding down would give -2. Times outside
// the int range stick to its nearest end instead of wrapping.
TEST(EpochTest, SpecificGivesWholeSecondsTruncatedTowardZero) {
  const struct {
    const char* name;
    DateTime at;
    int expected;
  } cases[] = {
      {"epoch", {1970, 1, 1, 0, 0, 0, 0}, 0},
      {"a day later, 0.9 s in", {1970, 1, 2, 0, 0, 0, 900}, 86400},
      {"0.9 s before the epoch", {1969, 12, 31, 23, 59, 59, 100}, 0},
      {"1.5 s before the epoch", {1969, 12, 31, 23, 59, 58, 500}, -1},
      {"2023-11-14 22:13:20", {2023, 11, 14, 22, 13, 20, 0}, 1700000000},
      {"the earliest date-time sticks to the bottom", DateTime::MinValue(), std::numeric_limits<int>::min()},
      {"2100 sticks to the top", {2100, 1, 1, 0, 0, 0, 0}, std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Epoch::Specific(c.at), c.expected);
  }
}

// The largest distance, kMax - kMin = 4294967295, does not fit an int and is held at kMax.
TEST(EpochTest, SecondsElapsedIsTheAbsoluteDifference) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  EXPECT_EQ(Epoch::SecondsElapsed(100, 160), 60);
  EXPECT_EQ(Epoch::SecondsElapsed(160, 100), 60);
  EXPECT_EQ(Epoch::SecondsElapsed(-5, 5), 10);
  EXPECT_EQ(Epoch::SecondsElapsed(kMax, kMin), kMax);  // no wrap into a negative
}

TEST(EpochTest, CurrentFollowsTheWorldClock) {
  WorldClock::StartAtEpochSeconds(1767225600);
  EXPECT_EQ(Epoch::Current(), 1767225600);
  WorldClock::Advance(90.75);
  EXPECT_EQ(Epoch::Current(), 1767225690) << "fractions of a second are dropped";
  // With one argument the distance runs to the current time: 1767225690 - 1767225600 = 90.
  EXPECT_EQ(Epoch::SecondsElapsed(1767225600), 90);
  WorldClock::UseRealClock();
}

}  // namespace
}  // namespace jg
