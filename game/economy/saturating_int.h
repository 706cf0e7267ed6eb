#pragma once
// Float to 32-bit integer conversions that saturate at the int range instead of overflowing (a stat
// or a price can grow past it); NaN gives 0. Also the int product that saturates the same way.

#include <cmath>
#include <limits>

namespace jg {

// Clamps an already whole float into the int range.
inline int SaturatingInt(float whole) {
  if (std::isnan(whole)) {
    return 0;
  }
  if (whole >= static_cast<float>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (whole <= static_cast<float>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(whole);
}

inline int CeilingToInt(float value) { return SaturatingInt(std::ceil(value)); }
inline int TruncateToInt(float value) { return SaturatingInt(std::trunc(value)); }
// Rounds to the nearest integer, halves to the even neighbour (5.5 -> 6, 4.5 -> 4).
inline int RoundHalfToEvenToInt(float value) { return SaturatingInt(std::nearbyint(value)); }

// a * b in the int range: a product past either end sticks to that end instead of wrapping.
inline int SaturatingProduct(int a, int b) {
  const long long product = static_cast<long long>(a) * b;
  if (product > std::numeric_limits<int>::max()) {
    return std::numeric_limits<int>::max();
  }
  if (product < std::numeric_limits<int>::min()) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(product);
}

}  // namespace jg
