/*
 * Rebuilds a byte string as valid UTF-8: ValidUtf8 walks it from the front, copies each character
 * that CharacterLength accepts and puts U+FFFD in place of each byte it rejects.
 */
#include "tools/backend/valid_utf8.h"

namespace jg::backend {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed character at `at`, or 0 when there is none (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF).
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t left = text.size() - at;
  const auto next = [&](std::size_t offset) { return static_cast<unsigned char>(text[at + offset]); };
  // NUL is left out of the one-byte range, so it falls through to the 0 below and gets replaced.
  if (lead >= 0x01 && lead <= 0x7F) {
    return 1;
  }
  std::size_t length = 0;
  // The range allowed for the second byte. Some leads narrow it: E0 80 would be overlong, ED A0 a
  // surrogate, F4 90 above U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (left < length || next(1) < low || next(1) > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(next(i))) {
      return 0;
    }
  }
  return length;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
  std::string valid;
  valid.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = CharacterLength(text, at);
    if (length == 0) {
      valid += kReplacement;
      // Skipping a single byte keeps a good character that follows a broken one: E2 82 41 gives
      // two U+FFFD and then 'A'.
      ++at;
    } else {
      valid.append(text.substr(at, length));
      at += length;
    }
  }
  return valid;
}

}  // namespace jg::backend
