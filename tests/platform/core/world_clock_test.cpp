#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/core/date_time.h"
#include "platform/core/world_clock.h"

namespace jg {
namespace {

using std::chrono::system_clock;

// Every test leaves the process on the real clock, as it found it.
class WorldClockTest : public ::testing::Test {
 protected:
  ~WorldClockTest() override { WorldClock::UseRealClock(); }
};

TEST_F(WorldClockTest, ReadsTheRealClockUntilARunFixesIt) {
  EXPECT_FALSE(WorldClock::IsFixed());
  const auto before = system_clock::now();
  const auto reading = WorldClock::Now();
  EXPECT_LE(before, reading);
  EXPECT_LE(reading, system_clock::now());
}

TEST_F(WorldClockTest, AFixedClockMovesOnlyWithTheFrames) {
  WorldClock::StartAtEpochSeconds(1767225600);
  EXPECT_TRUE(WorldClock::IsFixed());
  EXPECT_EQ(WorldClock::NowEpochSeconds(), 1767225600);
  EXPECT_EQ(DateTime::UtcNow().Format(), "2026-01-01 00:00:00.000");
  // An hour of 1/60 s frames adds up to the hour within a microsecond: the steps are summed in
  // seconds, not rounded to the clock's tick one by one.
  for (int frame = 0; frame < 60 * 3600; ++frame) {
    WorldClock::Advance(1.0 / 60.0);
  }
  const auto drift = WorldClock::Now() - system_clock::time_point(std::chrono::seconds(1767225600 + 3600));
  EXPECT_LT(std::chrono::abs(drift), std::chrono::microseconds(1));
  EXPECT_EQ(DateTime::UtcNow().Format(), "2026-01-01 01:00:00.000");
}

TEST_F(WorldClockTest, NeverRunsBackwardsNorJumpsOnANonsenseStep) {
  WorldClock::StartAtEpochSeconds(1767225600);
  WorldClock::Advance(0.5);
  for (const double step : {-10.0, 0.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(step);
    WorldClock::Advance(step);
    EXPECT_EQ(WorldClock::Now(), system_clock::time_point(std::chrono::milliseconds(1'767'225'600'500)));
  }
}

TEST_F(WorldClockTest, StartingAgainForgetsTheTimeAdvanced) {
  WorldClock::StartAtEpochSeconds(1767225600);
  WorldClock::Advance(100.0);
  WorldClock::StartAtEpochSeconds(1800000000);
  WorldClock::Advance(1.0);
  EXPECT_EQ(WorldClock::NowEpochSeconds(), 1800000001);
  WorldClock::UseRealClock();
  const auto before = system_clock::now();
  const auto reading = WorldClock::Now();
  EXPECT_LE(before, reading) << "back on the real clock";
}

}  // namespace
}  // namespace jg
