#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "game/screens/epoch.h"

namespace jg {
namespace {

using std::chrono::days;
using std::chrono::microseconds;
using std::chrono::seconds;

Epoch::DateTime At(std::chrono::sys_days day, microseconds extra = microseconds{0}) {
  return Epoch::DateTime{std::chrono::duration_cast<microseconds>(day.time_since_epoch())} + extra;
}

TEST(EpochTest, SpecificGivesWholeSecondsTruncatedTowardZero) {
  using namespace std::chrono;
  const struct {
    const char* name;
    Epoch::DateTime at;
    int expected;
  } cases[] = {
      {"epoch", At(sys_days{1970y / January / 1}), 0},
      {"a day later, 0.9 s in", At(sys_days{1970y / January / 2}, microseconds{900'000}), 86400},
      {"0.9 s before the epoch", At(sys_days{1970y / January / 1}, microseconds{-900'000}), 0},
      {"1.5 s before the epoch", At(sys_days{1970y / January / 1}, microseconds{-1'500'000}), -1},
      {"2023-11-14 22:13:20", At(sys_days{2023y / November / 14}, seconds{22 * 3600 + 13 * 60 + 20}), 1700000000},
      {"year 1 sticks to the bottom", At(sys_days{1y / January / 1}), std::numeric_limits<int>::min()},
      {"2100 sticks to the top", At(sys_days{2100y / January / 1}), std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Epoch::Specific(c.at), c.expected);
  }
}

TEST(EpochTest, SecondsElapsedIsTheAbsoluteDifference) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  EXPECT_EQ(Epoch::SecondsElapsed(100, 160), 60);
  EXPECT_EQ(Epoch::SecondsElapsed(160, 100), 60);
  EXPECT_EQ(Epoch::SecondsElapsed(-5, 5), 10);
  EXPECT_EQ(Epoch::SecondsElapsed(kMax, kMin), kMax);  // no wrap into a negative
}

TEST(EpochTest, CurrentFollowsTheDeviceClock) {
  const auto now = std::chrono::time_point_cast<seconds>(std::chrono::system_clock::now());
  const int current = Epoch::Current();
  EXPECT_LE(std::abs(current - static_cast<int>(now.time_since_epoch().count())), 1);
  EXPECT_LE(Epoch::SecondsElapsed(current), 1);
}

}  // namespace
}  // namespace jg
