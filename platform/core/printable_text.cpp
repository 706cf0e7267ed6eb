/*
 * Turns arbitrary bytes into one-line text by way of a shared control-byte test and escape writer.
 * AppendPrintable copies whole runs between escapes and has no limit. PrintableText goes byte by
 * byte, because it must know the escaped length before taking each one.
 */
#include "platform/core/printable_text.h"

namespace jg {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

void AppendEscape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  const char escape[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 0x0F]};
  out.append(escape, 4);
}

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

void AppendPrintable(std::string& out, std::string_view text) {
  std::size_t start = 0;  // the run of printable bytes not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!IsControl(c)) {
      continue;
    }
    out.append(text.data() + start, i - start);
    AppendEscape(out, c);
    start = i + 1;
  }
  out.append(text.data() + start, text.size() - start);
}

std::string PrintableText(std::string_view text, std::size_t maxLength) {
  std::string out;
  std::size_t used = 0;  // bytes of `text` taken
  for (; used < text.size(); ++used) {
    const auto c = static_cast<unsigned char>(text[used]);
    // Must agree with what AppendEscape writes. With a limit of 5, "abc" followed by byte 0x01
    // stops at 3, since 3 + 4 exceeds 5.
    const std::size_t width = IsControl(c) ? (c == '\n' || c == '\r' || c == '\t' ? 2 : 4) : 1;
    if (out.size() + width > maxLength) {
      break;
    }
    if (IsControl(c)) {
      AppendEscape(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
  if (used == text.size()) {
    return out;
  }
  // Back off to the start of a character so the cut leaves valid UTF-8.
  while (used > 0 && !out.empty() && IsContinuationByte(static_cast<unsigned char>(text[used]))) {
    // In valid UTF-8 a continuation byte follows a byte copied unescaped, so both sides shrink by
    // one.
    --used;
    out.pop_back();
  }
  // Counts source bytes, not escaped ones; the marker itself comes on top of maxLength.
  out += "...[cut " + std::to_string(text.size() - used) + " bytes]";
  return out;
}

}  // namespace jg
