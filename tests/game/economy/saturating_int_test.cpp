/*
 * Pins down int arithmetic that stops at the ends of the range instead of wrapping, and the
 * conversions to int that clamp the same way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/economy/saturating_int.h"

namespace jg {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// -70000 x 70000 is -4.9e9 and stops at the minimum, while kMin + kMax is exactly -1 and is left
// alone.
TEST(SaturatingIntTest, SumsAndProductsStickToTheEndTheyPass) {
  struct Case {
    int a;
    int b;
    int sum;
    int product;
  };
  const Case cases[] = {
      {2, 3, 5, 6},
      {kMax, 1, kMax, kMax},
      {kMin, -1, kMin, kMax},  // the product of two negatives is past the top
      {kMax, kMax, kMax, kMax},
      {kMin, kMax, -1, kMin},
      {-70000, 70000, 0, kMin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaturatingSum(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingProduct(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
}

// Infinity clamps like a number that is too large. 4.5 and 5.5 are both halfway, and each goes to
// its even neighbour, 4 and 6.
TEST(SaturatingIntTest, WideNumbersAreClampedAndNaNIsZero) {
  EXPECT_EQ(SaturatingInt(std::int64_t{1} << 40), kMax);
  EXPECT_EQ(SaturatingInt(-(std::int64_t{1} << 40)), kMin);
  EXPECT_EQ(SaturatingInt(-42LL), -42);
  EXPECT_EQ(SaturatingInt(3e12), kMax);
  EXPECT_EQ(SaturatingInt(-3e12f), kMin);
  EXPECT_EQ(SaturatingInt(std::nan("")), 0);
  EXPECT_EQ(SaturatingInt(std::numeric_limits<float>::infinity()), kMax);
  EXPECT_EQ(CeilingToInt(2.1f), 3);
  EXPECT_EQ(TruncateToInt(-2.9f), -2);
  EXPECT_EQ(RoundHalfToEvenToInt(4.5f), 4);
  EXPECT_EQ(RoundHalfToEvenToInt(5.5f), 6);
}

}  // namespace
}  // namespace jg
