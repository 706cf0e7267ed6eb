/*
 * Dates pass through a 64-bit count before they are narrowed to int, and both elapsed forms end in
 * the same two-argument difference.
 */
#include "game/screens/epoch.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "game/economy/saturating_int.h"

namespace jg {

int Epoch::Current() { return Specific(DateTime::UtcNow()); }

int Epoch::Specific(const DateTime& dateTime) {
  using namespace std::chrono;
  // Calendar arithmetic in 64-bit milliseconds reaches from year 1 to far past 9999.
  const sys_days day{year{dateTime.year} / month{static_cast<unsigned>(dateTime.month)} /
                     std::chrono::day{static_cast<unsigned>(dateTime.day)}};
  // Half a second before 1970 is -500 ms here and becomes second 0, not -1.
  const milliseconds sinceEpoch = duration_cast<milliseconds>(day.time_since_epoch()) + hours{dateTime.hour} +
                                  minutes{dateTime.minute} + seconds{dateTime.second} +
                                  milliseconds{dateTime.millisecond};
  // duration_cast truncates toward zero, for times before 1970 too.
  return SaturatingInt(duration_cast<seconds>(sinceEpoch).count());
}

int Epoch::SecondsElapsed(int t1) { return SecondsElapsed(Current(), t1); }

// Widened before subtracting: the two ends of the int range lie 4294967295 apart, which would
// overflow an int.
int Epoch::SecondsElapsed(int t1, int t2) { return SaturatingInt(std::llabs(static_cast<std::int64_t>(t1) - t2)); }

}  // namespace jg
