#pragma once
// Epoch: times as whole seconds since 1970-01-01 00:00:00 UTC in a 32-bit signed integer, fractions
// truncated toward zero. Times the 32-bit range cannot hold (before 1901, after January 2038) stick to
// its ends instead of wrapping around.

#include "platform/core/date_time.h"

namespace jg {

class Epoch {
 public:
  Epoch() = delete;

  // The current UTC time of the world clock: the device clock, or a headless run's own.
  static int Current();
  // The given UTC date-time.
  static int Specific(const DateTime& dateTime);
  // The absolute difference between Current() and t1.
  static int SecondsElapsed(int t1);
  // The absolute difference between t1 and t2; a difference past the int range sticks to its top.
  static int SecondsElapsed(int t1, int t2);
};

}  // namespace jg
