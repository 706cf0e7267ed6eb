// What a reward pickup does besides moving objects (its log lines, the take's text, its sounds)
// allocates nothing once the first one has given every buffer its size.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/utils.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/heap_count.h"
#include "platform/core/log.h"

namespace jg {
namespace {

TEST(SteadyPickupTest, PickupBookkeepingAllocatesNothingOnceWarm) {
  Log::SetStderrEnabled(false);
  SilentAudioBackend audio;
  const int voice = audio.OpenVoice();
  const AudioClip clip("reward_collected", std::vector<float>(441, 0.0f));
  std::string take;
  take.reserve(32);
  struct Case {
    const char* name;
    std::function<void()> work;
  };
  const Case cases[] = {
      {"a log line", [] { Log::Info("OnRewardCollected"); }},
      {"a log line of pieces",
       [] {
         Log::Info({"CanonPlayerChild touched ", "Reward_with_a_long_name"});
       }},
      {"the take's short number", [&take] { take = "+" + Utils::FloatToText(123456.0f, '.'); }},
      {"a number with decimals", [&take] { take = Utils::FloatToText(1.23456f, '.'); }},
      {"a sound on a long-named source", [&] { audio.Play(voice, clip, 1.0f, false, "CanonPlayerChild_sounds"); }},
  };
  for (const Case& c : cases) {
    c.work();  // the first one sizes the buffers
    const long before = HeapCount::Made();
    for (int i = 0; i < 3; ++i) {
      c.work();
    }
    EXPECT_EQ(HeapCount::Made() - before, 0) << c.name;
  }
  Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace jg
