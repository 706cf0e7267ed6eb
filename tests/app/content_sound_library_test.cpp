#include "app/content/sound_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jg {
namespace {

// How a sound may end without a click: a one-shot fades to silence, a loop runs into its own start.
enum class Ends { InSilence, IntoItsStart };

struct ExpectedSound {
  std::string_view name;
  double minSeconds;
  double maxSeconds;
  Ends ends = Ends::InSilence;
  double minPeak = 0.5;
  double maxPeak = 1.0;
};

// Every sound the game can ask for, with the length and loudness it is designed to have.
constexpr std::array kExpectedSounds{
    ExpectedSound{"jello_launch", 0.4, 0.6},
    ExpectedSound{"swoosh_loop", 1.8, 2.2, Ends::IntoItsStart},
    ExpectedSound{"jello_land", 0.2, 0.4},
    ExpectedSound{"enemy_hit", 0.3, 0.5},
    ExpectedSound{"eat", 0.1, 0.2},
    ExpectedSound{"reward_collected", 0.28, 0.42},
    ExpectedSound{"win", 1.0, 1.4},
    ExpectedSound{"money_collect", 0.5, 0.7},
    ExpectedSound{"no_thanks", 0.28, 0.42},
    ExpectedSound{"tap_upgrade", 0.24, 0.36},
    ExpectedSound{"no_press", 0.15, 0.25},
    // Played on every button press, so it sits well below the rest.
    ExpectedSound{"ui_tap", 0.03, 0.07, Ends::InSilence, 0.2, 0.5},
};

// 0.1 ms at either end: a fade reaches (near) zero there, so the speaker does not click.
constexpr std::ptrdiff_t kEdgeSamples = 4;
constexpr float kNearSilence = 0.05f;

std::vector<float> RenderOrFail(std::string_view name) {
  std::optional<std::vector<float>> samples = SoundLibrary::Render(name);
  if (!samples || samples->empty()) {
    ADD_FAILURE() << name << " renders nothing";
    return {};
  }
  return *samples;
}

float Loudest(std::vector<float>::const_iterator begin, std::vector<float>::const_iterator end) {
  float loudest = 0.0f;
  std::for_each(begin, end, [&loudest](float sample) { loudest = std::max(loudest, std::abs(sample)); });
  return loudest;
}

double Rms(std::vector<float>::const_iterator begin, std::vector<float>::const_iterator end) {
  double sum = 0.0;
  std::for_each(begin, end, [&sum](float sample) { sum += static_cast<double>(sample) * sample; });
  return std::sqrt(sum / static_cast<double>(std::distance(begin, end)));
}

void ExpectSilentEdges(const std::vector<float>& samples) {
  EXPECT_LE(Loudest(samples.begin(), samples.begin() + kEdgeSamples), kNearSilence) << "start";
  EXPECT_LE(Loudest(samples.end() - kEdgeSamples, samples.end()), kNearSilence) << "end";
}

// Played back to back, the last sample runs into the first: a click would be a jump there far beyond
// the ordinary steps inside the sound. The ends must also keep their level: fading both out would
// hide the seam behind a dip in the wind.
void ExpectSeamlessLoop(const std::vector<float>& samples) {
  std::vector<float> steps;
  std::adjacent_difference(samples.begin(), samples.end(), std::back_inserter(steps),
                           [](float next, float previous) { return std::abs(next - previous); });
  steps.erase(steps.begin());
  const auto percentile99 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
  std::nth_element(steps.begin(), percentile99, steps.end());
  EXPECT_LE(std::abs(samples.back() - samples.front()), *percentile99) << "jump at the seam";

  const auto edge = static_cast<std::ptrdiff_t>(AudioClip::kSampleRate / 50);  // 20 ms
  const double overall = Rms(samples.begin(), samples.end());
  EXPECT_GE(Rms(samples.begin(), samples.begin() + edge), 0.3 * overall) << "start";
  EXPECT_GE(Rms(samples.end() - edge, samples.end()), 0.3 * overall) << "end";
}

class SoundLibrarySoundTest : public ::testing::TestWithParam<ExpectedSound> {};

TEST_P(SoundLibrarySoundTest, HasItsLengthAndLoudnessAndOnlyFiniteSamples) {
  const ExpectedSound& expected = GetParam();
  const std::vector<float> samples = RenderOrFail(expected.name);
  ASSERT_FALSE(samples.empty());
  const double seconds = static_cast<double>(samples.size()) / AudioClip::kSampleRate;
  EXPECT_GE(seconds, expected.minSeconds);
  EXPECT_LE(seconds, expected.maxSeconds);
  ASSERT_TRUE(std::all_of(samples.begin(), samples.end(), [](float sample) { return std::isfinite(sample); }));
  const float peak = Loudest(samples.begin(), samples.end());
  EXPECT_GE(peak, expected.minPeak);
  EXPECT_LE(peak, expected.maxPeak);
}

TEST_P(SoundLibrarySoundTest, EndsWithoutAClick) {
  const ExpectedSound& expected = GetParam();
  const std::vector<float> samples = RenderOrFail(expected.name);
  ASSERT_GT(samples.size(), std::size_t{AudioClip::kSampleRate / 50});
  if (expected.ends == Ends::InSilence) {
    ExpectSilentEdges(samples);
  } else {
    ExpectSeamlessLoop(samples);
  }
}

TEST_P(SoundLibrarySoundTest, MakesTheSameNamedClipEveryTime) {
  const ExpectedSound& expected = GetParam();
  EXPECT_EQ(SoundLibrary::Render(expected.name), SoundLibrary::Render(expected.name));
  const std::shared_ptr<const AudioClip> first = SoundLibrary::Make(expected.name);
  const std::shared_ptr<const AudioClip> second = SoundLibrary::Make(expected.name);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Name(), expected.name);
  EXPECT_EQ(first->Pcm(), second->Pcm());
  EXPECT_EQ(first->Pcm().size(), RenderOrFail(expected.name).size());
}

INSTANTIATE_TEST_SUITE_P(EverySound, SoundLibrarySoundTest, ::testing::ValuesIn(kExpectedSounds),
                         [](const ::testing::TestParamInfo<ExpectedSound>& info) {
                           return std::string(info.param.name);
                         });

TEST(SoundLibraryTest, NamesListsExactlyTheGameSounds) {
  std::vector<std::string_view> expected;
  std::transform(kExpectedSounds.begin(), kExpectedSounds.end(), std::back_inserter(expected),
                 [](const ExpectedSound& sound) { return sound.name; });
  EXPECT_EQ(SoundLibrary::Names(), expected);
}

TEST(SoundLibraryTest, UnknownNamesMakeNothing) {
  for (const std::string_view name : {"", "Win", "win ", "swoosh", "jello_launch\n"}) {
    EXPECT_EQ(SoundLibrary::Make(name), nullptr) << '"' << name << '"';
    EXPECT_FALSE(SoundLibrary::Render(name).has_value()) << '"' << name << '"';
  }
}

}  // namespace
}  // namespace jg
