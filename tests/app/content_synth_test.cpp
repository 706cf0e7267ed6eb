/*
 * Checks that a loop cut from a longer recording joins its end to its start without a jump, and
 * that a recording too short to supply the crossfade is refused.
 */
#include "app/content/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/audio/audio_clip.h"

namespace jg::synth {
namespace {

// 220.75 waves fit into the loop, so a plain cut ends at a trough and jumps back up to zero.
constexpr double kToneHz = 441.5;
constexpr double kLoopSeconds = 0.5;
constexpr double kCrossfadeSeconds = 0.05;

TEST(SeamlessLoopTest, JoinsItsEndToItsStartLikeTheRecordingContinues) {
  const Samples recording = Tone(Waveform::Sine, kLoopSeconds + kCrossfadeSeconds, Constant(kToneHz));
  const Samples plainCut(recording.begin(), recording.begin() + static_cast<std::ptrdiff_t>(SampleCount(kLoopSeconds)));
  const Samples loop = SeamlessLoop(recording, kLoopSeconds, kCrossfadeSeconds);

  ASSERT_EQ(loop.size(), plainCut.size());
  // A sine of amplitude 1 moves at most 2 * pi * f / rate between neighbouring samples, so a seam
  // within this bound is no larger than an ordinary step.
  const double largestStep = 2.0 * std::numbers::pi * kToneHz / AudioClip::kSampleRate;
  // If the plain cut happened to join well, the check on the loop would prove nothing.
  ASSERT_GT(std::abs(plainCut.back() - plainCut.front()), 2.0 * largestStep) << "the cut must be a real test";
  EXPECT_LE(std::abs(loop.back() - loop.front()), largestStep);
  EXPECT_EQ(loop.back(), recording[loop.size() - 1]) << "the body of the loop is the recording itself";
}

TEST(SeamlessLoopTest, RejectsARecordingWithoutRoomForTheCrossfade) {
  // The recording lasts 0.525 s, while the loop and its crossfade need 0.55 s.
  const Samples recording = Silence(kLoopSeconds + kCrossfadeSeconds / 2.0);
  EXPECT_THROW(SeamlessLoop(recording, kLoopSeconds, kCrossfadeSeconds), std::invalid_argument);
}

}  // namespace
}  // namespace jg::synth
