#pragma once
// Arithmetic on the game's 32-bit counts (money, rewards, stats, prices, seconds) that saturates at
// the int range instead of overflowing: a total or a price can grow past it, and a wrapped value
// would turn a fortune into a debt. Conversions from floating point give 0 for NaN.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace jg {

// Clamps a whole number held in a wider integer into the int range.
template <std::signed_integral Wide>
int SaturatingInt(Wide whole) {
  constexpr std::int64_t kLow = std::numeric_limits<int>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(static_cast<std::int64_t>(whole), kLow, kHigh));
}

// Clamps an already whole floating-point number into the int range.
inline int SaturatingInt(double whole) {
  if (std::isnan(whole)) {
    return 0;
  }
  if (whole >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (whole <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(whole);
}
inline int SaturatingInt(float whole) { return SaturatingInt(static_cast<double>(whole)); }

inline int CeilingToInt(float value) { return SaturatingInt(std::ceil(value)); }
inline int TruncateToInt(float value) { return SaturatingInt(std::trunc(value)); }
// Rounds to the nearest integer, halves to the even neighbour (5.5 -> 6, 4.5 -> 4).
inline int RoundHalfToEvenToInt(float value) { return SaturatingInt(std::nearbyint(value)); }

// a + b and a * b in the int range: a result past either end sticks to that end instead of wrapping.
inline int SaturatingSum(int a, int b) { return SaturatingInt(static_cast<std::int64_t>(a) + b); }
inline int SaturatingProduct(int a, int b) { return SaturatingInt(static_cast<std::int64_t>(a) * b); }

}  // namespace jg
