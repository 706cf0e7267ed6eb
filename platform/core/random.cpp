/*
 * Maps raw 32-bit draws onto float and integer ranges. The static Random functions forward to the
 * current engine's generator, so their callers share one sequence. An integer call may use several
 * draws, or none when its range is empty.
 */
#include "platform/core/random.h"

#include <algorithm>
#include <limits>

#include "platform/core/engine.h"

namespace jg {

float RandomGenerator::MapToRange(std::uint32_t bits, float min, float max) {
  // Dividing by the largest draw (not by 2^32) is what makes the upper end reachable.
  const double unit = static_cast<double>(bits) / static_cast<double>(std::numeric_limits<std::uint32_t>::max());
  const double value = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * unit;
  const auto [low, high] = std::minmax(min, max);
  // Narrowing to float can round past an end; ordering the bounds first keeps the clamp valid when
  // min exceeds max.
  return std::clamp(static_cast<float>(value), low, high);
}

float RandomGenerator::Range(float min, float max) { return MapToRange(NextBits(), min, max); }

int RandomGenerator::Range(int min, int max) {
  if (max <= min) {
    return min;
  }
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  // For a span of 10 the limit is 4294967290, so the top six values are drawn again.
  std::uint64_t draw = NextBits();
  while (draw >= limit) {
    draw = NextBits();
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) { return Engine::Current().Rng().Range(min, max); }

int Random::Range(int min, int max) { return Engine::Current().Rng().Range(min, max); }

}  // namespace jg
