#include <gtest/gtest.h>

#include <string>

#include "tools/backend/valid_utf8.h"

namespace jg::backend {
namespace {

TEST(ValidUtf8, KeepsWellFormedTextAndReplacesEachBadByte) {
  const std::string r = "\xEF\xBF\xBD";
  const struct {
    std::string text;
    std::string valid;
  } cases[] = {
      {"", ""},
      {"HEIGHT_REACHED a&b=c", "HEIGHT_REACHED a&b=c"},
      {"gr\xC3\xBC\xC3\x9F \xE6\x97\xA5 \xF0\x9F\x8E\x88", "gr\xC3\xBC\xC3\x9F \xE6\x97\xA5 \xF0\x9F\x8E\x88"},
      {std::string("a\0b", 3), "a" + r + "b"},   // NUL
      {"\xFF", r},                               // never a lead byte
      {"\x80x", r + "x"},                        // a lone continuation
      {"\xC3", r},                               // cut short at the end
      {"\xE6\x97x", r + r + "x"},                // cut short before more text
      {"\xC0\xAF", r + r},                       // overlong "/"
      {"\xE0\x80\xAF", r + r + r},               // overlong, three bytes
      {"\xED\xA0\x80", r + r + r},               // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},       // above U+10FFFF
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF itself
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValidUtf8(c.text), c.valid) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace jg::backend
