#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/screens/count_up.h"
#include "game/screens/inter_pacing.h"

namespace jg {
namespace {

TEST(CountUpTest, ScalesTheTakeAndRoundsHalvesToEven) {
  const struct {
    int take;
    float timePassed;
    int shown;
  } cases[] = {
      {100, 0.0f, 0},     {100, 0.25f, 50},  {100, 0.5f, 100},
      {100, 0.75f, 100},  {100, -1.0f, 0},   {5, 0.05f, 0},  // 0.5 rounds to the even 0
      {5, 0.15f, 2},                                         // 1.5 rounds to the even 2
      {1500, 0.5f, 1500}, {-40, 0.25f, -20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.take);
    SCOPED_TRACE(c.timePassed);
    EXPECT_EQ(CountUp::Shown(c.take, c.timePassed, 0.5f), c.shown);
  }
}

TEST(CountUpTest, EndsOnTheExactTakeEvenWhereFloatsCannotHoldIt) {
  constexpr int kOdd = (1 << 24) + 1;  // no float is exactly this
  EXPECT_EQ(CountUp::Shown(kOdd, 0.5f, 0.5f), kOdd);
  EXPECT_EQ(CountUp::Shown(std::numeric_limits<int>::max(), 9.0f, 0.5f), std::numeric_limits<int>::max());
  EXPECT_EQ(CountUp::Shown(70, 0.0f, 0.0f), 70);  // no length: no count-up, no division by zero
}

// Which declines (1-based) request an interstitial, with the unit ready at those listed in `ready`.
std::vector<int> InterDeclines(int n, int f, int declines, const std::vector<bool>& ready = {}) {
  InterPacing pacing;
  std::vector<int> shown;
  for (int i = 1; i <= declines; ++i) {
    pacing.CountDecline();
    const bool isReady = ready.empty() || ready[static_cast<std::size_t>(i - 1)];
    if (pacing.ShouldShowInter(isReady, f, n)) {
      pacing.InterRequested();
      shown.push_back(i);
    }
  }
  return shown;
}

TEST(InterPacingTest, FirstAtTheLargerOfNAndFThenEveryF) {
  const struct {
    int n;
    int f;
    std::vector<int> shown;
  } cases[] = {
      {2, 2, {2, 4, 6, 8}},
      {2, 3, {3, 6, 9}},
      {4, 2, {4, 6, 8}},
      {2, 1, {2, 3, 4, 5, 6, 7, 8, 9}},
      {2, 0, {2, 3, 4, 5, 6, 7, 8, 9}},
      {0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "N=" << c.n << " F=" << c.f);
    EXPECT_EQ(InterDeclines(c.n, c.f, 9), c.shown);
  }
}

TEST(InterPacingTest, ADeclineWithTheUnitNotReadyKeepsCounting) {
  // N = F = 2, not ready at decline 2: decline 3 shows it, and the count starts over from there.
  EXPECT_EQ(InterDeclines(2, 2, 7, {true, false, true, true, true, true, true}), (std::vector<int>{3, 5, 7}));
}

TEST(InterPacingTest, TheTwoTestsAreReportedApart) {
  InterPacing pacing;
  pacing.CountDecline();
  pacing.CountDecline();
  pacing.InterRequested();
  pacing.CountDecline();
  EXPECT_EQ(pacing.ShowInterEveryDismissCounter(), 1);
  EXPECT_EQ(pacing.SessionRoundsCounter(), 3);
  EXPECT_FALSE(pacing.DismissTestPasses(2));
  EXPECT_TRUE(pacing.SessionTestPasses(2));
}

}  // namespace
}  // namespace jg
