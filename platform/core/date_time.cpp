/*
 * Turns a clock reading into calendar fields, and the fields into text. Both conversions split the
 * time point: its whole seconds go through the C library's calendar functions, and its
 * milliseconds are worked out separately in FromBrokenDown.
 */
#include "platform/core/date_time.h"

#include "platform/core/world_clock.h"

#include <cstdio>
#include <ctime>

namespace jg {
namespace {

using std::chrono::system_clock;

DateTime FromBrokenDown(const std::tm& parts, system_clock::time_point time) {
  const auto sinceEpoch = time.time_since_epoch();
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  DateTime value;
  // std::tm counts years from 1900 and months from 0, so 121 and 4 mean May 2021.
  value.year = parts.tm_year + 1900;
  value.month = parts.tm_mon + 1;
  value.day = parts.tm_mday;
  value.hour = parts.tm_hour;
  value.minute = parts.tm_min;
  value.second = parts.tm_sec;
  // The remainder keeps its sign: 1 ms before the epoch gives -1, stored as 999 beside the floored
  // second 23:59:59.
  value.millisecond = static_cast<int>(milliseconds < 0 ? milliseconds + 1000 : milliseconds);
  return value;
}

// Whole seconds rounded down, so that 0.999 s before the epoch stays in 1969.
std::time_t FlooredSeconds(system_clock::time_point time) {
  return static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count());
}

}  // namespace

DateTime DateTime::UtcNow() { return FromUtc(WorldClock::Now()); }

DateTime DateTime::LocalNow() { return FromLocal(WorldClock::Now()); }

DateTime DateTime::FromUtc(system_clock::time_point time) {
  const std::time_t seconds = FlooredSeconds(time);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  return FromBrokenDown(parts, time);
}

DateTime DateTime::FromLocal(system_clock::time_point time) {
  const std::time_t seconds = FlooredSeconds(time);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  return FromBrokenDown(parts, time);
}

std::string DateTime::Format() const {
  char text[96];
  // Seven ints of up to 11 characters, six separators and the terminator take 84 bytes at most, so
  // any field values fit.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, hour, minute, second,
                millisecond);
  return text;
}

}  // namespace jg
