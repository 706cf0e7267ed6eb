#pragma once
// ServerTimeAnswer: what the world-time service said, judged before the game believes it.
//
// The server time is the clock of the offline earnings, so a wrong one pays or withholds money: an
// error page without "unixtime", a time of 0, or one from the next century must never reach the
// store. An answer counts only when its status is 2xx and its "unixtime" is an integer between
// 2020-01-01 and 2106-01-01 (UTC); anything else is refused with a reason for the log.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jg {

struct ServerTimeAnswer {
  // Seconds since 1970-01-01 UTC; empty when the answer was refused.
  std::optional<std::int64_t> unixtime;
  // Why it was refused: "Error parsing conf json <message>" when the body is not JSON, as the time
  // request has always logged it, otherwise a sentence naming the fault. Empty for a good answer.
  std::string problem;

  static constexpr std::int64_t kEarliest = 1577836800;  // 2020-01-01 00:00:00 UTC
  static constexpr std::int64_t kLatest = 4291747200;    // 2106-01-01 00:00:00 UTC, excluded

  static ServerTimeAnswer Read(long status, std::string_view body);
};

}  // namespace jg
