#pragma once
// ServerTimeAnswer: what the world-time service said, judged before the game believes it.
//
// The server time is the clock of the offline earnings, so a wrong one pays or withholds money: an
// error page without "unixtime", a time of 0, or one from the next century must never reach the
// store. An answer counts only when its status is 2xx and its "unixtime" is an integer between
// 2020-01-01 and 2106-01-01 (UTC); anything else is refused with a reason for the log.
//
// The reason is "Error parsing conf json <message>" when the body is not JSON, as the time request has
// always logged it, otherwise a sentence naming the fault.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace jg {

struct ServerTimeAnswer {
  static constexpr std::int64_t kEarliest = 1577836800;  // 2020-01-01 00:00:00 UTC
  static constexpr std::int64_t kLatest = 4291747200;    // 2106-01-01 00:00:00 UTC, excluded

  // Seconds since 1970-01-01 UTC, or why the answer was refused.
  static Result<std::int64_t> Read(long status, std::string_view body);
};

}  // namespace jg
