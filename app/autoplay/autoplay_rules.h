#pragma once
// AutoplayRules: the bot's fixed rule for the choices a player makes: whether to watch a video or
// decline, take a free upgrade, sit an ad out. Each choice is a draw from a generator of the bot's own,
// seeded from the run's seed, so that a run repeats and the game's own draws stay as they would be
// without the bot.

#include <cstdint>
#include <string_view>

#include "platform/core/random.h"

namespace jg {

enum class AutoplayChoice { PayoutVideo, ReviveVideo, OfflineVideo, FreeUpgrade, AdToTheEnd };

class AutoplayRules {
 public:
  explicit AutoplayRules(std::uint64_t seed) : random_(seed ^ kSalt) {}

  // True: take the video (or the upgrade, or sit the ad out to its end).
  bool Take(AutoplayChoice choice);

  static float ChanceOf(AutoplayChoice choice);
  static std::string_view NameOf(AutoplayChoice choice);

 private:
  static constexpr std::uint64_t kSalt = 0x9e3779b97f4a7c15ULL;

  RandomGenerator random_;
};

}  // namespace jg
