/*
 * Checks how a request target is split, how a query becomes an ordered list of pairs, and how
 * percent-encoding is undone. Separators are found in the encoded text and decoding comes after,
 * so an encoded & or = cannot split a value.
 */
#include <gtest/gtest.h>

#include "tools/backend/query_string.h"

namespace jg::backend {
namespace {

TEST(QueryString, DecodesComponents) {
  struct Case {
    const char* encoded;
    bool plusIsSpace;
    // A std::string, so that an expected value can hold a NUL, as in the %00x case.
    std::string decoded;
  };
  const Case cases[] = {
      {"a%20b%26c%3Dd", true, "a b&c=d"},
      {"a+b", true, "a b"},
      {"a+b", false, "a+b"},
      {"%41%6a%6A", true, "Ajj"},
      {"100%", true, "100%"},  // a mark without two digits stays
      {"%4", true, "%4"},
      {"%zz%4g", true, "%zz%4g"},
      {"%00x", true, std::string("\0x", 2)},
      {"", true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeUrlComponent(c.encoded, c.plusIsSpace), c.decoded) << c.encoded;
  }
}

TEST(QueryString, SplitsPairsAndKeepsTheFirstValueOfARepeatedName) {
  // The empty piece in && gives no pair, but =v gives one with an empty name. a%3Db=c%3Dd splits
  // at its only plain =.
  const QueryParameters query = ParseQuery("event=A&&flag&event=B&empty=&a%3Db=c%3Dd&=v");
  const QueryParameters expected = {{"event", "A"}, {"flag", ""},   {"event", "B"},
                                    {"empty", ""},  {"a=b", "c=d"}, {"", "v"}};
  EXPECT_EQ(query, expected);
  EXPECT_EQ(FirstValue(query, "event"), "A");
  EXPECT_EQ(FirstValue(query, "flag"), "");
  EXPECT_EQ(FirstValue(query, "missing"), std::nullopt);
}

TEST(QueryString, SplitsATargetAtItsFirstQuestionMark) {
  const SplitTarget target = SplitRequestTarget("/events%2Ejson?session=a?b&x=%20");
  EXPECT_EQ(target.path, "/events.json");
  EXPECT_EQ(target.rawQuery, "session=a?b&x=%20");
  EXPECT_EQ(SplitRequestTarget("/").rawQuery, "");
}

}  // namespace
}  // namespace jg::backend
