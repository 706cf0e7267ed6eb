#pragma once
// OfflineGift: the arithmetic of the offline earnings, kept apart from the components that measure
// the time so that its roundings can be checked on their own.
//
// The stored time is a 32-bit float (at present-day values it resolves steps of 128 seconds); the
// minutes are rounded down, so 59 seconds away give 0 and a stored time in the future gives a negative
// count, which pays nothing.

#include <cstdint>

namespace jg {

class OfflineGift {
 public:
  OfflineGift() = delete;

  // The stored float as whole seconds, truncated toward zero. A damaged store can hold values no
  // 64-bit count reaches; those stick to its ends, and a NaN reads as 0.
  static std::int64_t StoredSeconds(float stored);

  // Whole minutes from lastRegistered to serverEpoch: the difference over 60 in double precision, then
  // as a 32-bit float, rounded down.
  static int MinutesPassed(std::int64_t serverEpoch, std::int64_t lastRegistered);

  // The gift: per-minute earnings times minutes. A long absence at a high stat can leave the int
  // range; the product then sticks to its ends instead of wrapping into a wrong sign.
  static int Amount(int perMinute, int minutes);
};

}  // namespace jg
