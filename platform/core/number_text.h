#pragma once
// The platform's default text of numbers and booleans, used by every log line:
// floats in the general format with at most 7 significant digits (80 -> "80", 0.5 -> "0.5",
// 1e7 -> "1E+07"), integers plainly, booleans "True" / "False".

#include <concepts>
#include <cstdint>
#include <string>

namespace jg {

// A finite number as decimal digits: value = 0.d1 d2 d3 ... x 10^pointPosition, sign apart.
struct DecimalDigits {
  bool negative = false;
  std::string digits;     // no leading zeros; "0" for zero
  int pointPosition = 0;  // digits before the decimal point

  // The exact decimal value of a binary float.
  static DecimalDigits Exact(float value);
  static DecimalDigits Exact(double value);
  // Rounds to this many significant digits, halves away from zero.
  DecimalDigits RoundedToSignificant(int significant) const;
  // Rounds to this many digits after the decimal point, halves away from zero.
  DecimalDigits RoundedToDecimals(int decimals) const;
  bool IsZero() const { return digits == "0"; }
  void TrimTrailingZeros();

 private:
  static DecimalDigits ExactWithDigits(double value, int digitCount);
};

std::string ToText(float value);
std::string ToText(double value);
inline std::string ToText(bool value) { return value ? "True" : "False"; }
template <std::integral T>
  requires(!std::same_as<T, bool>)
std::string ToText(T value) {
  return std::to_string(value);
}

}  // namespace jg
