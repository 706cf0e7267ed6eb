/*
 * Covers Result, which holds either a value or an error. Half supplies a small function with both
 * outcomes, and the other tests build results directly, with a value type equal to the error type,
 * a move-only value and a structured error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "platform/core/result.h"

namespace jg {
namespace {

Result<int> Half(int number) {
  if (number % 2 != 0) {
    return Failure{"odd: " + std::to_string(number)};
  }
  return number / 2;
}

TEST(ResultTest, HoldsTheValueOrTheReason) {
  const Result<int> half = Half(8);
  ASSERT_TRUE(half.Ok());
  EXPECT_TRUE(static_cast<bool>(half));
  EXPECT_EQ(*half, 4);
  EXPECT_EQ(half.Error(), "") << "a success has no reason, so a test may print it either way";

  const Result<int> odd = Half(7);
  EXPECT_FALSE(odd.Ok());
  EXPECT_EQ(odd.Error(), "odd: 7");
  EXPECT_THROW(static_cast<void>(*odd), std::bad_variant_access) << "a failure never invents a value";
}

// Value and error are both strings here, so the Failure wrapper alone decides which side is
// filled.
TEST(ResultTest, AStringValueIsNotMistakenForItsError) {
  const Result<std::string> text = std::string("the file's text");
  ASSERT_TRUE(text.Ok());
  EXPECT_EQ(*text, "the file's text");
  const Result<std::string> refused = Failure{"is a folder, not a file"};
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Error(), "is a folder, not a file");
}

TEST(ResultTest, TheValueMovesOutAndAnErrorMayCarryMore) {
  Result<std::unique_ptr<int>> owned = std::make_unique<int>(5);
  // Dereferencing an rvalue Result hands out the value by move; a unique_ptr could not be copied
  // out.
  const std::unique_ptr<int> taken = *std::move(owned);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 5);

  struct Exit {
    int code = 0;
    std::string message;
  };
  const Result<int, Exit> exit = Failure<Exit>{{2, "--screen: expected WxH"}};
  ASSERT_FALSE(exit.Ok());
  EXPECT_EQ(exit.Error().code, 2);
  EXPECT_EQ(exit.Error().message, "--screen: expected WxH");
}

}  // namespace
}  // namespace jg
