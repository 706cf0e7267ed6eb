// A clip synthesised on first use: made at once, synthesised once, when it first plays or is read.

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_clip.h"

namespace jg {
namespace {

// 2.0 lies outside the range on purpose, so the comparison of PCM also covers clamping in the
// synthesised clip.
const std::vector<float> kSamples{0.0f, 0.5f, -0.5f, 2.0f, -1.0f};

TEST(LazyAudioClipTest, IsSynthesisedOnceOnFirstUseIntoTheSamePcmAsAMadeClip) {
  // Each way of reading gets a clip of its own, because the first read of a clip uses up its only
  // synthesis.
  struct Use {
    const char* name;
    double (*use)(const AudioClip& clip);
  };
  const Use uses[] = {
      {"length", [](const AudioClip& clip) { return clip.LengthSeconds(); }},
      {"samples", [](const AudioClip& clip) { return static_cast<double>(clip.Pcm().size()); }},
  };
  for (const Use& use : uses) {
    SCOPED_TRACE(use.name);
    int synthesised = 0;
    // The counter is captured by reference and declared before the clip, so it is still there
    // whenever the clip calls the function. The clip is const, so synthesis has to work through
    // its const methods.
    const AudioClip clip("beep", AudioClip::Synthesiser([&synthesised] {
                           ++synthesised;
                           return kSamples;
                         }));
    // Reading the name must not set off the synthesis; the two checks below would show it.
    EXPECT_EQ(clip.Name(), "beep");
    EXPECT_FALSE(clip.Synthesised());
    EXPECT_EQ(synthesised, 0);
    EXPECT_GT(use.use(clip), 0.0);
    // The second read must use the stored result. If it synthesised again, the count below would
    // be 2.
    EXPECT_GT(use.use(clip), 0.0);
    EXPECT_TRUE(clip.Synthesised());
    EXPECT_EQ(synthesised, 1);
    // Compared last, since reading the PCM is itself a use and would blur the checks above.
    EXPECT_EQ(clip.Pcm(), AudioClip("beep", kSamples).Pcm());
  }
}

}  // namespace
}  // namespace jg
