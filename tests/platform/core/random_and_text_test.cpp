/*
 * Pins down the random generator's range rules and the text form of numbers. The random tests
 * combine fixed seeds with the extreme raw draws, so a failure can be repeated. The number tests
 * go from finished text down to DecimalDigits, whose exact digits are compared between the float
 * and double paths before its rounding steps are checked.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/number_text.h"
#include "platform/core/random.h"

namespace jg {
namespace {

TEST(RandomTest, FloatDrawIncludesBothEnds) {
  EXPECT_EQ(RandomGenerator::MapToRange(0, -2.5f, 7.0f), -2.5f);
  // The largest raw draw has to land exactly on the upper end, with no rounding past it.
  EXPECT_EQ(RandomGenerator::MapToRange(std::numeric_limits<std::uint32_t>::max(), -2.5f, 7.0f), 7.0f);
  RandomGenerator random(7);
  for (int i = 0; i < 10000; ++i) {
    const float value = random.Range(1.0f, 2.0f);
    ASSERT_GE(value, 1.0f);
    ASSERT_LE(value, 2.0f);
  }
}

TEST(RandomTest, IntegerDrawNeverReachesTheUpperEnd) {
  // Integer ranges are half-open, unlike the float ones: Range(-1, 2) gives -1, 0 or 1.
  RandomGenerator random(7);
  bool sawLow = false;
  for (int i = 0; i < 10000; ++i) {
    const int value = random.Range(-1, 2);
    ASSERT_GE(value, -1);
    ASSERT_LT(value, 2);
    sawLow |= value == -1;
  }
  EXPECT_TRUE(sawLow);
  EXPECT_EQ(random.Range(5, 5), 5);
  // An empty or reversed range returns its lower argument instead of failing.
  EXPECT_EQ(random.Range(5, 3), 5);
  // The width of this range is 2^32 - 1, which does not fit in an int, so the draw must not
  // compute it in signed arithmetic.
  EXPECT_EQ(
      random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) < std::numeric_limits<int>::max(),
      true);
}

TEST(RandomTest, SameSeedSameDraws) {
  RandomGenerator a(99), b(99);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
  }
}

TEST(NumberTextTest, FloatsInTheGeneralFormat) {
  // At most seven significant digits are kept. Plain notation covers 0.0001 up to seven whole
  // digits, and beyond that comes an exponent of at least two digits. The literal 9999999.5f lies
  // halfway between two floats and already becomes 10000000 when stored, hence "1E+07".
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {80.0f, "80"},
      {0.5f, "0.5"},
      {116.5f, "116.5"},
      {0.0f, "0"},
      {-1.0f, "-1"},
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.3333333"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {1e7f, "1E+07"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {9999999.5f, "1E+07"},
      {100.0f * 1.17f, "117"},
      {2.0f / 3.0f, "0.6666667"},
      {-0.25f, "-0.25"},
      {1e-45f, "1.401298E-45"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToText(c.value), c.text) << "value " << static_cast<double>(c.value);
  }
  EXPECT_EQ(ToText(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(ToText(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(NumberTextTest, IntegersAndBooleans) {
  EXPECT_EQ(ToText(-1), "-1");
  EXPECT_EQ(ToText(2147483647), "2147483647");
  EXPECT_EQ(ToText(true), "True");
  EXPECT_EQ(ToText(false), "False");
}

// A float's exact digits come from its bits; a double holds the same value, printed by the C library.
TEST(NumberTextTest, ExactFloatDigitsMatchThePrintedValue) {
  std::vector<float> values = {1.0f,
                               -1.0f,
                               0.1f,
                               123456.0f,
                               999.995f,
                               16777216.0f,
                               1.0e30f,
                               3.0e38f,
                               1.0e-6f,
                               -4.76837158e-7f,
                               1.0e-30f,
                               1.0e-45f,
                               0.004f,
                               80.0f,
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min()};
  RandomGenerator random(11);
  for (int i = 0; i < 2000; ++i) {
    // 0x7F800000 is the bit pattern of infinity; as the upper end is excluded, the largest pattern
    // drawn is 0x7F7FFFFF, the greatest finite float.
    const auto bits = static_cast<std::uint32_t>(random.Range(0, 0x7F800000));  // every finite magnitude
    values.push_back(std::bit_cast<float>(bits) * (i % 2 == 0 ? 1.0f : -1.0f));
  }
  for (const float value : values) {
    const DecimalDigits fromBits = DecimalDigits::Exact(value);
    // Widening a float to double loses nothing, so both overloads must give the same digits, point
    // position and sign.
    const DecimalDigits printed = DecimalDigits::Exact(static_cast<double>(value));
    ASSERT_EQ(fromBits.digits.view(), printed.digits.view()) << value;
    ASSERT_EQ(fromBits.pointPosition, printed.pointPosition) << value;
    ASSERT_EQ(fromBits.negative, printed.negative) << value;
  }
}

TEST(NumberTextTest, DecimalRoundingIsHalfAwayFromZero) {
  // 0.125 is exact in binary, so this is a true half.
  EXPECT_EQ(DecimalDigits::Exact(0.125f).RoundedToDecimals(2).digits, "13");
  const DecimalDigits belowHalf = DecimalDigits::Exact(1.005);  // 1.00499999... in binary
  EXPECT_EQ(belowHalf.RoundedToDecimals(2).digits, "1");
  // The order of roundings matters: the float is about 999.994995, seven digits make it 999.9950,
  // and two decimals then carry to 1000.00, whose digits are "1" without trailing zeros. Rounding
  // straight to two decimals would give 999.99.
  EXPECT_EQ(DecimalDigits::Exact(999.995f).RoundedToSignificant(7).RoundedToDecimals(2).digits, "1");
  EXPECT_EQ(DecimalDigits::Exact(0.004f).RoundedToDecimals(2).IsZero(), true);
}

}  // namespace
}  // namespace jg
