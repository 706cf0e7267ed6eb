#pragma once
// The engine-wide random generator. One seed (--seed) fixes every draw of a run.

#include <cstdint>
#include <random>

namespace jg {

class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed) : engine_(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))) {}

  void Seed(std::uint64_t seed) { engine_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))); }

  // A float in [min, max], both ends included.
  float Range(float min, float max);
  // An integer in [min, max): the upper end is never drawn; an empty range gives min.
  int Range(int min, int max);
  // The raw 32-bit draw, for tests of the mapping above.
  std::uint32_t NextBits() { return static_cast<std::uint32_t>(engine_()); }

  static float MapToRange(std::uint32_t bits, float min, float max);

 private:
  std::mt19937 engine_;
};

// Static access to the running engine's generator, for game code.
class Random {
 public:
  static float Range(float min, float max);
  static int Range(int min, int max);
};

}  // namespace jg
