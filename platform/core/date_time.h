#pragma once
// DateTime: a calendar date and clock time to the millisecond, as the publishing layer records and
// sends it ("2021-05-04 17:03:09.042"). It carries no time zone: UtcNow() and LocalNow() say which;
// both read the world clock.

#include <chrono>
#include <cstdint>
#include <string>

namespace jg {

struct DateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  // The earliest date-time there is: year 1, January 1, 00:00:00.000.
  static DateTime MinValue() { return {}; }
  static DateTime UtcNow();
  static DateTime LocalNow();
  static DateTime FromUtc(std::chrono::system_clock::time_point time);
  static DateTime FromLocal(std::chrono::system_clock::time_point time);

  // "yyyy-MM-dd HH:mm:ss.fff".
  std::string Format() const;

  bool operator==(const DateTime&) const = default;
};

}  // namespace jg
