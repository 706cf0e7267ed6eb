#pragma once
// A headless engine for tests, with the log captured instead of printed, in an application context of
// its own: every test starts from the state a fresh process has.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/application_context.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace jg::testing {

struct LogEntry {
  LogLevel level;
  std::string message;
};

// Captures log entries for the lifetime of the object.
class LogCapture {
 public:
  LogCapture() {
    Log::SetStderrEnabled(false);
    Log::SetListener([this](LogLevel level, std::string_view message) {
      entries.push_back({level, std::string(message)});
    });
  }
  ~LogCapture() {
    Log::SetListener({});
    Log::SetStderrEnabled(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Contains(LogLevel level, std::string_view text) const {
    for (const LogEntry& entry : entries) {
      if (entry.level == level && entry.message.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
  std::size_t Count(LogLevel level) const {
    std::size_t count = 0;
    for (const LogEntry& entry : entries) count += entry.level == level ? 1 : 0;
    return count;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const LogEntry& entry : entries) messages.push_back(entry.message);
    return messages;
  }

  std::vector<LogEntry> entries;
};

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void RunFrames(int count, float seconds = kFrame) {
    for (int i = 0; i < count; ++i) {
      engine.RunFrame(seconds);
    }
  }

  ApplicationContext context;  // first made, last ended: the log and the engine live inside it
  LogCapture log;
  Engine engine{EngineConfig{.seed = 1234, .headless = true}};
};

}  // namespace jg::testing
