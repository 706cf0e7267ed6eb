#include "game/screens/epoch.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace jg {
namespace {

int ClampToInt(std::int64_t seconds) {
  constexpr std::int64_t low = std::numeric_limits<int>::min();
  constexpr std::int64_t high = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(seconds, low, high));
}

}  // namespace

int Epoch::Current() {
  return Specific(std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()));
}

int Epoch::Specific(DateTime dateTime) {
  // duration_cast truncates toward zero, for times before 1970 too.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(dateTime.time_since_epoch());
  return ClampToInt(seconds.count());
}

int Epoch::SecondsElapsed(int t1) { return SecondsElapsed(Current(), t1); }

int Epoch::SecondsElapsed(int t1, int t2) {
  return ClampToInt(std::llabs(static_cast<std::int64_t>(t1) - t2));
}

}  // namespace jg
