#pragma once
// SoundLibrary: every sound of the game, synthesised from a recipe in code. A recipe uses fixed seeds
// only, so a name always gives the same samples. A clip is synthesised the first time it plays (or its
// samples are read), which takes a few milliseconds; callers keep the clip instead of making it again
// each time it plays.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/time_spent.h"

namespace jg {

class SoundLibrary {
 public:
  // The clip named `name`, or nullptr when there is no such sound.
  static std::shared_ptr<const AudioClip> Make(std::string_view name);
  // The raw samples behind Make, before they become 16-bit PCM; nullopt for an unknown name.
  static std::optional<std::vector<float>> Render(std::string_view name);
  // Every name Make knows, in a fixed order.
  static const std::vector<std::string_view>& Names();

  // What synthesis has cost this process so far, for the start-up benchmark: the real time is only
  // read once someone switches it on.
  static TimeSpent& SynthesisTime();
  static int ClipsSynthesised();
};

}  // namespace jg
