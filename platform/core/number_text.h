#pragma once
// The platform's default text of numbers and booleans, used by every log line:
// floats in the general format with at most 7 significant digits (80 -> "80", 0.5 -> "0.5",
// 1e7 -> "1E+07"), integers plainly, booleans "True" / "False".

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace jg {

// Decimal digits held in place: numbers are written into labels and log lines every frame, and
// writing one never touches the heap. Room for the longest exact double.
class DigitString {
 public:
  static constexpr std::size_t kCapacity = 800;

  DigitString() = default;
  DigitString(std::string_view digits) { assign(digits); }  // NOLINT: reads like the string it replaced

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](std::size_t index) const { return chars_[index]; }
  char& operator[](std::size_t index) { return chars_[index]; }
  char back() const { return chars_[size_ - 1]; }
  // Digits past the capacity are dropped: no float or double has that many.
  void push_back(char digit) {
    if (size_ < kCapacity) chars_[size_++] = digit;
  }
  void push_front(char digit);
  void pop_back() { --size_; }
  // Shortens to `count` digits; never lengthens.
  void resize(std::size_t count) { size_ = count < size_ ? count : size_; }
  void assign(std::string_view digits);
  std::string_view view() const { return {chars_.data(), size_}; }
  operator std::string_view() const { return view(); }  // NOLINT: used wherever text is

  friend bool operator==(const DigitString& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, kCapacity> chars_{};
  std::size_t size_ = 0;
};

// A finite number as decimal digits: value = 0.d1 d2 d3 ... x 10^pointPosition, sign apart.
struct DecimalDigits {
  bool negative = false;
  DigitString digits;     // no leading zeros; "0" for zero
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
requires(!std::same_as<T, bool>) std::string ToText(T value) { return std::to_string(value); }

}  // namespace jg
