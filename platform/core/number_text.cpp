#include "platform/core/number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace jg {
namespace {

constexpr int kFloatSignificantDigits = 7;
constexpr int kDoubleSignificantDigits = 15;
// Enough digits to print any float or double exactly (the longest are the subnormals).
constexpr int kFloatExactDigits = 120;
constexpr int kDoubleExactDigits = 780;

// Adds one unit in the last place of a digit string; returns true when it overflowed ("99" -> "00").
bool IncrementDigits(DigitString& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

DecimalDigits Zero(bool negative) { return DecimalDigits{negative, DigitString("0"), 1}; }

using Wide = unsigned __int128;

// A float's value is m x 2^e with m below 2^24. Times 5^k for 2^-k it stays below 2^128 up to this k.
constexpr int kMostHalvingsInWide = 44;

// The decimal digits of a 128-bit integer, appended.
void AppendDigits(Wide number, DigitString& digits) {
  constexpr std::uint64_t kChunk = 10'000'000'000'000'000'000ull;  // 19 digits fit in 64 bits
  constexpr int kChunkDigits = 19;
  std::uint64_t chunks[3] = {};
  int chunkCount = 0;
  while (number > ~std::uint64_t{0}) {
    chunks[chunkCount++] = static_cast<std::uint64_t>(number % kChunk);
    number /= kChunk;
  }
  char text[24];
  const auto appendRun = [&digits](const char* begin, const char* end) {
    for (const char* c = begin; c != end; ++c) {
      digits.push_back(*c);
    }
  };
  appendRun(text, std::to_chars(text, text + sizeof text, static_cast<std::uint64_t>(number)).ptr);
  while (chunkCount > 0) {
    const char* end = std::to_chars(text, text + sizeof text, chunks[--chunkCount]).ptr;
    for (auto pad = end - text; pad < kChunkDigits; ++pad) {
      digits.push_back('0');
    }
    appendRun(text, end);
  }
}

// The exact digits of a finite, non-zero float worked out from its bits, as the labels and log lines
// of every frame need them; false for the tiniest values, whose digits do not fit.
bool ExactFloatFromBits(float value, DecimalDigits& number) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const auto biased = static_cast<int>((bits >> 23) & 0xFFu);
  std::uint32_t mantissa = bits & 0x7FFFFFu;
  int exponent = -149;
  if (biased != 0) {
    mantissa |= 0x800000u;
    exponent = biased - 150;
  }
  while (exponent < 0 && (mantissa & 1u) == 0) {
    mantissa >>= 1;
    ++exponent;
  }
  if (exponent < -kMostHalvingsInWide) {
    return false;
  }
  Wide whole = mantissa;
  if (exponent >= 0) {
    whole <<= exponent;
  } else {
    for (int i = 0; i < -exponent; ++i) {
      whole *= 5;  // m / 2^k = m x 5^k / 10^k
    }
  }
  number.negative = std::signbit(value);
  AppendDigits(whole, number.digits);
  number.pointPosition = static_cast<int>(number.digits.size()) + (exponent < 0 ? exponent : 0);
  number.TrimTrailingZeros();
  return true;
}

// Keeps `kept` leading digits, rounding on the first dropped one.
DecimalDigits RoundKeeping(const DecimalDigits& number, int kept) {
  if (kept >= static_cast<int>(number.digits.size())) {
    return number;
  }
  if (kept < 0) {
    return Zero(number.negative);
  }
  DecimalDigits rounded = number;
  const bool roundUp = number.digits[static_cast<std::size_t>(kept)] >= '5';
  rounded.digits.resize(static_cast<std::size_t>(kept));
  if (roundUp) {
    if (rounded.digits.empty() || IncrementDigits(rounded.digits)) {
      rounded.digits.push_front('1');
      ++rounded.pointPosition;
    }
  }
  if (rounded.digits.empty()) {
    return Zero(number.negative);
  }
  rounded.TrimTrailingZeros();
  return rounded;
}

std::string FixedText(const DecimalDigits& number) {
  std::string text = number.negative ? "-" : "";
  const int count = static_cast<int>(number.digits.size());
  if (number.pointPosition <= 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-number.pointPosition), '0');
    text += number.digits;
    return text;
  }
  for (int i = 0; i < std::max(count, number.pointPosition); ++i) {
    if (i == number.pointPosition) {
      text += '.';
    }
    text += i < count ? number.digits[static_cast<std::size_t>(i)] : '0';
  }
  return text;
}

std::string ScientificText(const DecimalDigits& number) {
  std::string text = number.negative ? "-" : "";
  text += number.digits[0];
  if (number.digits.size() > 1) {
    text += '.';
    text.append(number.digits.view().substr(1));
  }
  const int exponent = number.pointPosition - 1;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + buffer;
}

std::string GeneralText(double value, int significant) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-Infinity" : "Infinity";
  }
  const DecimalDigits exact = significant == kFloatSignificantDigits ? DecimalDigits::Exact(static_cast<float>(value))
                                                                     : DecimalDigits::Exact(value);
  const DecimalDigits rounded = exact.RoundedToSignificant(significant);
  if (rounded.IsZero()) {
    return "0";
  }
  const int exponent = rounded.pointPosition - 1;
  if (exponent >= significant || exponent < -4) {
    return ScientificText(rounded);
  }
  return FixedText(rounded);
}

}  // namespace

void DigitString::push_front(char digit) {
  if (size_ == kCapacity) {
    --size_;  // the last digit makes room; no float or double comes near
  }
  for (std::size_t i = size_; i > 0; --i) {
    chars_[i] = chars_[i - 1];
  }
  chars_[0] = digit;
  ++size_;
}

void DigitString::assign(std::string_view digits) {
  size_ = digits.size() < kCapacity ? digits.size() : kCapacity;
  digits.copy(chars_.data(), size_);
}

DecimalDigits DecimalDigits::Exact(float value) {
  if (value != 0.0f && std::isfinite(value)) {
    DecimalDigits number;
    if (ExactFloatFromBits(value, number)) {
      return number;
    }
  }
  return ExactWithDigits(value, kFloatExactDigits);
}

DecimalDigits DecimalDigits::Exact(double value) { return ExactWithDigits(value, kDoubleExactDigits); }

DecimalDigits DecimalDigits::ExactWithDigits(double value, int digitCount) {
  if (value == 0.0 || !std::isfinite(value)) {
    return Zero(std::signbit(value));
  }
  // glibc prints the exact binary value when given enough digits.
  static thread_local char buffer[kDoubleExactDigits + 32];
  std::snprintf(buffer, sizeof buffer, "%.*e", digitCount, std::fabs(value));
  DecimalDigits number;
  number.negative = value < 0;
  const char* cursor = buffer;
  for (; *cursor != 'e'; ++cursor) {
    if (*cursor != '.') {
      number.digits.push_back(*cursor);
    }
  }
  number.pointPosition = std::atoi(cursor + 1) + 1;
  number.TrimTrailingZeros();
  return number;
}

DecimalDigits DecimalDigits::RoundedToSignificant(int significant) const {
  if (IsZero()) {
    return *this;
  }
  return RoundKeeping(*this, significant);
}

DecimalDigits DecimalDigits::RoundedToDecimals(int decimals) const {
  if (IsZero()) {
    return *this;
  }
  return RoundKeeping(*this, pointPosition + decimals);
}

void DecimalDigits::TrimTrailingZeros() {
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }
  if (digits.empty()) {
    digits.push_back('0');
  }
}

std::string ToText(float value) { return GeneralText(static_cast<double>(value), kFloatSignificantDigits); }

std::string ToText(double value) { return GeneralText(value, kDoubleSignificantDigits); }

}  // namespace jg
