/*
 * Checks the arithmetic behind the offline gift without a scene: a stored float becomes whole
 * seconds, two times become minutes, and minutes times a rate become the gift. Each step has its
 * own rounding or limits, and negative absences pass through as negative amounts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/screens/offline_gift.h"

namespace jg {
namespace {

constexpr std::int64_t kNow = 1700000000;  // a present-day server time
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Rounding goes down, not toward zero, which shows only for negative absences: -1 s gives -1 and
// -61 s gives -2.
TEST(OfflineGiftTest, MinutesAreRoundedDown) {
  const struct {
    std::int64_t away;
    int minutes;
  } cases[] = {
      {0, 0}, {59, 0}, {60, 1}, {119, 1}, {-1, -1}, {-60, -1}, {-61, -2}, {10800, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.away);
    EXPECT_EQ(OfflineGift::MinutesPassed(kNow, kNow - c.away), c.minutes);
  }
}

TEST(OfflineGiftTest, AbsenceOfThreeHoursAtFourPerMinuteGives720) {
  EXPECT_EQ(OfflineGift::Amount(4, OfflineGift::MinutesPassed(kNow, kNow - 10800)), 720);
}

// Floats are 128 s apart at these times, so the stored value is at most 64 s off. 64 s too early
// gives 1 minute, and 64 s too late rounds down to -2, hence the bounds.
TEST(OfflineGiftTest, FirstStartReadsItsOwnTimeThroughAFloat) {
  // The key is missing, so the stored value is S itself as a float: minutes are the float's error.
  for (std::int64_t s : {kNow, kNow + 37, kNow + 64, kNow + 100, std::int64_t{1767225600}}) {
    SCOPED_TRACE(s);
    const std::int64_t stored = OfflineGift::StoredSeconds(static_cast<float>(s));
    const int minutes = OfflineGift::MinutesPassed(s, stored);
    EXPECT_GE(minutes, -2);
    EXPECT_LE(minutes, 1);
  }
}

// 1700000000 s is about 28.3 million minutes. Times 4 that still fits an int, so the sign survives
// without the help of saturation.
TEST(OfflineGiftTest, ServerTimeOfZeroGivesAHugelyNegativeCountThatPaysNothing) {
  const std::int64_t stored = OfflineGift::StoredSeconds(static_cast<float>(kNow));
  const int minutes = OfflineGift::MinutesPassed(0, stored);
  EXPECT_LT(minutes, -28'000'000);
  EXPECT_LT(OfflineGift::Amount(4, minutes), 0);
}

// 100000 * 5000000 is 5e11, far past the int range; wrapping could turn such a product into the
// opposite sign. The last case lands exactly on the limit.
TEST(OfflineGiftTest, ProductsPastTheIntRangeSaturate) {
  const struct {
    int perMinute;
    int minutes;
    int gift;
  } cases[] = {
      {4, 180, 720},
      {0, 180, 0},
      {100000, 5'000'000, kIntMax},    // years away at a high stat
      {100000, -28'000'000, kIntMin},  // a server time of 0 at a high stat stays negative
      {kIntMax, 1, kIntMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.perMinute);
    EXPECT_EQ(OfflineGift::Amount(c.perMinute, c.minutes), c.gift);
  }
}

// Fractions are cut toward zero, unlike the minutes, which round down. Infinity and huge values
// stick to the ends of the 64-bit range, and NaN reads as 0.
TEST(OfflineGiftTest, StoredSecondsTruncateAndSaturate) {
  EXPECT_EQ(OfflineGift::StoredSeconds(1699999872.0f), 1699999872);
  EXPECT_EQ(OfflineGift::StoredSeconds(12.9f), 12);
  EXPECT_EQ(OfflineGift::StoredSeconds(-12.9f), -12);
  EXPECT_EQ(OfflineGift::StoredSeconds(std::numeric_limits<float>::infinity()),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(OfflineGift::StoredSeconds(-std::numeric_limits<float>::max()), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(OfflineGift::StoredSeconds(std::nanf("")), 0);
}

}  // namespace
}  // namespace jg
