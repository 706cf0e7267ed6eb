#include "game/screens/offline_gift.h"

#include <cmath>
#include <limits>

#include "game/economy/saturating_int.h"

namespace jg {

std::int64_t OfflineGift::StoredSeconds(float stored) {
  if (std::isnan(stored)) {
    return 0;
  }
  // 2^63 is exactly representable as a float; anything at or past it is out of range.
  constexpr float kLimit = 9223372036854775808.0f;
  if (stored >= kLimit) {
    return std::numeric_limits<std::int64_t>::max();
  }
  if (stored <= -kLimit) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(stored);
}

int OfflineGift::MinutesPassed(std::int64_t serverEpoch, std::int64_t lastRegistered) {
  // Both come from 32-bit-ish clocks; the difference is taken in double so it cannot overflow.
  const double minutes = (static_cast<double>(serverEpoch) - static_cast<double>(lastRegistered)) / 60.0;
  return SaturatingInt(std::floor(static_cast<float>(minutes)));
}

int OfflineGift::Amount(int perMinute, int minutes) { return SaturatingProduct(perMinute, minutes); }

}  // namespace jg
