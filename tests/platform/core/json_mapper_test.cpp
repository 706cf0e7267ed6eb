/*
 * Turns JSON literals into nested records through JsonMapper::FromJson and checks both outcomes.
 * The record types name their mapped fields with JG_JSON_FIELDS, and their member initialisers are
 * what an absent key leaves in place. A successful result is read like a pointer to the record; a
 * failed one carries the JSON library's message, of which the tests compare a part.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/json_mapper.h"

namespace jg {
namespace {

struct Inner {
  std::string label = "start";
  std::vector<std::int32_t> values;
  JG_JSON_FIELDS(Inner, label, values)
};

struct Outer {
  Inner inner;
  std::vector<Inner> list;
  // Starts at 7 rather than 0, so a field left alone can be told from one that was zeroed.
  std::int32_t count = 7;
  std::int64_t big = -1;
  bool flag = false;
  double ratio = 0.5;
  JG_JSON_FIELDS(Outer, inner, list, count, big, flag, ratio)
};

TEST(JsonMapperTest, PresentKeysMapAndAbsentOnesKeepTheirStart) {
  const auto parsed = JsonMapper::FromJson<Outer>(
      R"({"inner": {"values": [1, -2]}, "list": [{"label": "a"}, {}], "big": 9000000000, "flag": true,
          "ratio": 2, "unknown": {"deep": [null]}})");
  // Stops the test here on failure, before the result is dereferenced.
  ASSERT_TRUE(parsed.Ok()) << parsed.Error();
  const Outer& outer = *parsed;
  // "inner" is present but has no label, so the start value survives inside a nested record too.
  EXPECT_EQ(outer.inner.label, "start");
  EXPECT_EQ(outer.inner.values, (std::vector<std::int32_t>{1, -2}));
  ASSERT_EQ(outer.list.size(), 2u);
  EXPECT_EQ(outer.list[0].label, "a");
  // The second list element is {}, so it is a fresh Inner with its own start values.
  EXPECT_EQ(outer.list[1].label, "start");
  EXPECT_EQ(outer.count, 7);
  // 9000000000 doesn't fit into 32 bits, which shows that the value isn't narrowed on its way.
  EXPECT_EQ(outer.big, 9000000000);
  EXPECT_TRUE(outer.flag);
  EXPECT_EQ(outer.ratio, 2.0);
}

TEST(JsonMapperTest, AnEmptyObjectIsAnEmptyRecord) {
  const auto parsed = JsonMapper::FromJson<Outer>("{}");
  ASSERT_TRUE(parsed.Ok());
  EXPECT_TRUE(parsed->list.empty());
  EXPECT_EQ(parsed->inner.label, "start");
}

TEST(JsonMapperTest, MalformedTextAndMismatchesFailWithTheLibrarysMessage) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  // Each number that is too big or too small lies outside its field's range: 2147483648 is one
  // above the 32-bit maximum, -2147483649 one below the minimum, and 18446744073709551615 fits
  // only an unsigned 64-bit integer. They must fail rather than wrap round.
  const Case cases[] = {
      {"empty", "", "[json.exception.parse_error.101]"},
      {"truncated", R"({"count": )", "[json.exception.parse_error.101]"},
      {"not an object", "[1, 2]", "[json.exception.type_error.302] type must be object, but is array"},
      {"null document", "null", "type must be object, but is null"},
      {"string for a number", R"({"count": "3"})",
       "[json.exception.type_error.302] type must be number, but is string"},
      {"number for a string", R"({"inner": {"label": 3}})", "type must be string, but is number"},
      {"null for a string", R"({"inner": {"label": null}})", "type must be string, but is null"},
      {"object for a list", R"({"list": {}})", "type must be array, but is object"},
      {"too big for 32 bits", R"({"count": 2147483648})", "[json.exception.out_of_range.406]"},
      {"too small for 32 bits", R"({"count": -2147483649})", "[json.exception.out_of_range.406]"},
      {"float out of range", R"({"count": 1e300})", "[json.exception.out_of_range.406]"},
      {"too big for 64 bits", R"({"big": 18446744073709551615})", "[json.exception.out_of_range.406]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = JsonMapper::FromJson<Outer>(c.text);
    EXPECT_FALSE(parsed.Ok());
    // Looks for a part of the message, so the position details the library adds don't matter.
    EXPECT_NE(parsed.Error().find(c.message), std::string::npos) << parsed.Error();
  }
}

TEST(JsonMapperTest, IntegerFieldsTakeTheEdgesOfTheirRange) {
  // 2.0 is written as a float but has a whole value, and an integer field takes it as 2.
  const auto parsed = JsonMapper::FromJson<Outer>(R"({"count": -2147483648, "inner": {"values": [2147483647, 2.0]}})");
  ASSERT_TRUE(parsed.Ok()) << parsed.Error();
  EXPECT_EQ(parsed->count, INT32_MIN);
  EXPECT_EQ(parsed->inner.values, (std::vector<std::int32_t>{INT32_MAX, 2}));
}

}  // namespace
}  // namespace jg
