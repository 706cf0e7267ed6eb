// Log entries joined from pieces read exactly as the pieces joined, also for a listener that logs
// while it hears one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace jg {
namespace {

// Checks that a log entry passed as several string pieces reaches the listener as one joined
// string. Each test installs a listener that appends to heard, while the fixture mutes stderr and
// afterwards puts the shared Log state back for the tests that follow.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderrEnabled(false); }
  void TearDown() override {
    // The listeners capture this, so they must be gone before the fixture is destroyed.
    Log::SetListener({});
    Log::SetStderrEnabled(true);
  }
  std::vector<std::string> heard;
};

TEST_F(LogTest, PiecesReadAsOneMessage) {
  struct Case {
    std::initializer_list<std::string_view> pieces;
    std::string message;
  };
  const std::string longName(300, 'x');
  const Case cases[] = {
      {{"CanonPlayerChild touched ", "Reward_"}, "CanonPlayerChild touched Reward_"},
      {{"alone"}, "alone"},
      {{"", "", "empty pieces"}, "empty pieces"},
      {{"a long one: ", longName}, "a long one: " + longName},
      {{}, ""},
  };
  Log::SetListener([this](LogLevel, std::string_view message) { heard.emplace_back(message); });
  for (const Case& c : cases) {
    Log::Info(c.pieces);
  }
  ASSERT_EQ(heard.size(), std::size(cases));
  for (std::size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i], cases[i].message);
  }
}

TEST_F(LogTest, AListenerThatLogsKeepsTheMessageItHears) {
  Log::SetListener([this](LogLevel, std::string_view message) {
    // The nested Info runs before the outer text is copied, so a join buffer shared by both calls
    // would overwrite it; for the same reason the inner entry is stored first.
    if (message.starts_with("outer")) {
      Log::Info({"inner ", "entry with more text than the outer one had"});
    }
    heard.emplace_back(message);
  });
  Log::Info({"outer ", "entry"});
  EXPECT_EQ(heard, (std::vector<std::string>{"inner entry with more text than the outer one had", "outer entry"}));
}

}  // namespace
}  // namespace jg
