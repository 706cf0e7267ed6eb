#include "app/content/sound_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <string>
#include <utility>

#include "app/content/synth.h"
#include "platform/core/random.h"

namespace jg {
namespace {

using namespace synth;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Equal-tempered pitches the melodic sounds use.
constexpr double kE4 = 329.63;
constexpr double kA4 = 440.00;
constexpr double kC5 = 523.25;
constexpr double kE5 = 659.26;
constexpr double kG5 = 783.99;
constexpr double kB5 = 987.77;
constexpr double kC6 = 1046.50;
constexpr double kE6 = 1318.51;
constexpr double kG6 = 1567.98;
// C major pentatonic two octaves up: any mix of these sparkles without clashing with the fanfare.
constexpr std::array kSparklePitches{2093.0, 2349.3, 2637.0, 3136.0, 3520.0};

// The last steps every one-shot shares: an exact length, no click at either end, a common loudness.
// The fade-in is only a safety net (envelopes already start at zero), so it is kept short enough
// not to blunt an attack.
Samples Finished(Samples samples, double seconds, double fadeOutSeconds = 0.01, double peak = kFinishedPeak) {
  samples.resize(SampleCount(seconds), 0.0f);
  FadeIn(samples, 0.001);
  FadeOut(samples, fadeOutSeconds);
  Normalize(samples, peak);
  return samples;
}

Curve Tremolo(double rateHz, double depth) {
  return [rateHz, depth](double t) { return 1.0 - depth * (0.5 + 0.5 * std::sin(kTwoPi * rateHz * t)); };
}

// A short burst of coloured noise: clicks, crunches and impacts.
Samples NoiseBurst(double seconds, std::uint64_t seed, double centreHz, double q, double decaySeconds) {
  Samples burst = BandPass(WhiteNoise(seconds, seed), Constant(centreHz), q);
  ApplyGain(burst, Percussive(0.0005, decaySeconds));
  return burst;
}

struct Partial {
  double ratio;
  double gain;
  double decaySeconds;
};

// Struck metal: sine partials that each ring out on their own; inharmonic ratios make it a bell or a coin.
Samples Struck(double hz, double seconds, std::initializer_list<Partial> partials) {
  Samples sound = Silence(seconds);
  for (const Partial& partial : partials) {
    MixInto(sound, Note(Waveform::Sine, seconds, Constant(hz * partial.ratio), Percussive(0.001, partial.decaySeconds)),
            partial.gain);
  }
  return sound;
}

// The bright lead of the chimes and the fanfare: a triangle for body plus a filtered square for edge.
Samples BrightVoice(double seconds, const Curve& frequencyHz, const Curve& envelope, double edgeGain) {
  Samples voice = Tone(Waveform::Triangle, seconds, frequencyHz);
  const Samples edge = LowPass(Tone(Waveform::Square, seconds, frequencyHz), Scaled(frequencyHz, 4.0));
  MixInto(voice, edge, edgeGain);
  ApplyGain(voice, envelope);
  return voice;
}

// A rising twang that keeps wobbling like the jelly it throws, with a springy pluck at the start.
Samples JelloLaunch() {
  constexpr double kLength = 0.5;
  const Curve pitch = Vibrato(Glide(170.0, 820.0, 0.34), 13.0, 0.9);
  const Curve envelope =
      AdsrEnvelope({.attackSeconds = 0.006, .decaySeconds = 0.15, .sustainLevel = 0.6, .releaseSeconds = 0.05}, 0.36);
  Samples sound = Note(Waveform::Triangle, kLength, pitch, envelope);
  MixInto(sound, Note(Waveform::Sine, kLength, Scaled(pitch, 0.5), envelope), 0.4);
  ApplyGain(sound, Tremolo(13.0, 0.3));
  sound = LowPass(sound, Glide(1500.0, 5000.0, 0.35), 0.9);
  MixInto(sound, NoiseBurst(0.04, 0x1A0C, 900.0, 3.0, 0.01), 0.25);
  SoftClip(sound, 1.5);
  return Finished(std::move(sound), kLength);
}

// Wind: band-passed noise whose centre and loudness drift together as gusts, over a soft rumble.
Samples SwooshLoop() {
  constexpr double kLoop = 2.0;
  constexpr double kCrossfade = 0.3;
  constexpr double kSettle = 0.1;  // rendered first and dropped: the filters' start-up is not wind
  constexpr double kRecorded = kSettle + kLoop + kCrossfade;
  // Periodic in the loop length, so the tail that is crossfaded into the head carries the same gust.
  const auto gust = [](double t) {
    const double angle = kTwoPi * (t - kSettle) / kLoop;
    return (std::sin(angle) + 0.35 * std::sin(2.0 * angle + 1.3)) / 1.35;
  };
  Samples wind = BandPass(
      WhiteNoise(kRecorded, 0x5305), [gust](double t) { return 700.0 * std::exp2(1.1 * gust(t)); }, 1.4);
  ApplyGain(wind, [gust](double t) { return 0.6 + 0.4 * gust(t); });
  MixInto(wind, SmoothLowPass(WhiteNoise(kRecorded, 0x7B0E), 250.0), 0.5);
  wind.erase(wind.begin(), wind.begin() + static_cast<std::ptrdiff_t>(SampleCount(kSettle)));
  Samples loop = SeamlessLoop(wind, kLoop, kCrossfade);
  Normalize(loop);
  return loop;
}

// A low falling bloop that wobbles as it settles, with a wet squish on contact.
Samples JelloLand() {
  constexpr double kLength = 0.3;
  const Curve pitch = Vibrato(Glide(240.0, 85.0, 0.11), 16.0, 1.2, 0.25);
  Samples sound = Note(Waveform::Sine, kLength, pitch, Percussive(0.004, 0.075));
  MixInto(sound, Note(Waveform::Triangle, kLength, Scaled(pitch, 2.0), Percussive(0.002, 0.03)), 0.2);
  Samples squish = BandPass(WhiteNoise(kLength, 0x5A17), Glide(900.0, 300.0, 0.08), 2.0);
  ApplyGain(squish, Percussive(0.002, 0.03));
  MixInto(sound, squish, 0.35);
  SoftClip(sound, 1.2);
  return Finished(std::move(sound), kLength, 0.03);
}

// Two squares a fixed 28 Hz apart fall together: the beat stays in the rough, gritty range for the
// whole sweep instead of slowing into a wobble. The low-pass closes with them so the buzz stings at
// first and never drills.
Samples EnemyHit() {
  constexpr double kLength = 0.4;
  constexpr double kBeatHz = 28.0;
  const Curve pitch = Glide(440.0, 95.0, 0.3);
  Samples buzz = Tone(Waveform::Square, kLength, pitch);
  MixInto(buzz, Tone(Waveform::Square, kLength, [pitch](double t) { return pitch(t) + kBeatHz; }), 0.7);
  buzz = LowPass(buzz, Glide(4000.0, 500.0, 0.3), 1.2);
  ApplyGain(buzz, Percussive(0.002, 0.12));
  Samples sound = Note(Waveform::Sine, kLength, Glide(120.0, 60.0, 0.08), Percussive(0.002, 0.06));
  MixInto(sound, buzz, 1.2);
  MixInto(sound, NoiseBurst(0.06, 0xE4E4, 1800.0, 1.0, 0.02), 0.6);
  SoftClip(sound, 2.0);
  return Finished(std::move(sound), kLength, 0.04);
}

// Two crunches and a rising gulp.
Samples Eat() {
  constexpr double kLength = 0.15;
  Samples sound = Silence(kLength);
  MixInto(sound, NoiseBurst(0.04, 0xEA71, 2600.0, 1.8, 0.012), 1.6);
  MixInto(sound, NoiseBurst(0.04, 0xEA72, 2200.0, 1.8, 0.01), 1.0, 0.03);
  const Curve gulpPitch = Glide(240.0, 640.0, 0.06);
  MixInto(sound, Note(Waveform::Sine, 0.11, gulpPitch, Percussive(0.006, 0.03)), 1.0, 0.035);
  MixInto(sound, Note(Waveform::Triangle, 0.11, gulpPitch, Percussive(0.006, 0.02)), 0.15, 0.035);
  return Finished(std::move(sound), kLength, 0.02);
}

// One chime note: the bright voice plus an octave shimmer that dies first.
Samples Chime(double hz, double seconds, double decaySeconds) {
  Samples chime = BrightVoice(seconds, Constant(hz), Percussive(0.002, decaySeconds), 0.7);
  MixInto(chime, Note(Waveform::Sine, seconds, Constant(2.0 * hz), Percussive(0.001, decaySeconds / 2.0)), 0.25);
  return chime;
}

// The classic coin: a short B, then a ringing E a fourth above.
Samples RewardCollected() {
  constexpr double kLength = 0.35;
  Samples sound = Chime(kB5, 0.2, 0.035);
  MixInto(sound, Chime(kE6, 0.28, 0.09), 1.0, 0.07);
  return Finished(std::move(sound), kLength, 0.03);
}

// Arpeggio up C major, landing on a held chord with a little vibrato, sprinkled with high pings.
Samples Win() {
  constexpr double kLength = 1.2;
  constexpr double kStep = 0.09;
  constexpr double kChordAt = 4 * kStep;
  Samples sound = Silence(kLength);
  const std::array arpeggio{kC5, kE5, kG5, kC6};
  for (std::size_t i = 0; i < arpeggio.size(); ++i) {
    MixInto(sound, BrightVoice(0.35, Constant(arpeggio[i]), Percussive(0.003, 0.12), 0.35), 0.55,
            static_cast<double>(i) * kStep);
  }
  const Curve chordEnvelope =
      AdsrEnvelope({.attackSeconds = 0.01, .decaySeconds = 0.2, .sustainLevel = 0.5, .releaseSeconds = 0.12}, 0.5);
  for (const double hz : {kC6, kE6, kG6}) {
    MixInto(sound, BrightVoice(kLength - kChordAt, Vibrato(Constant(hz), 5.5, 0.15), chordEnvelope, 0.35), 0.35,
            kChordAt);
  }
  RandomGenerator random(0x5BA2);
  for (double at = kChordAt + 0.04; at < 1.0; at += random.Range(0.035f, 0.07f)) {
    const double hz =
        kSparklePitches[static_cast<std::size_t>(random.Range(0, static_cast<int>(kSparklePitches.size())))];
    MixInto(sound, Note(Waveform::Sine, 0.12, Constant(hz), Percussive(0.001, 0.03)), random.Range(0.08f, 0.18f), at);
  }
  SoftClip(sound, 1.2);
  return Finished(std::move(sound), kLength, 0.05);
}

// The register's "ka" (a latch click and a thunk), its bell's "ching", then coins spilling and thinning out.
Samples MoneyCollect() {
  constexpr double kLength = 0.6;
  Samples sound = NoiseBurst(0.03, 0xCA5B, 3000.0, 1.5, 0.008);
  MixInto(sound, Note(Waveform::Sine, 0.06, Glide(180.0, 90.0, 0.04), Percussive(0.001, 0.025)), 0.5);
  MixInto(sound,
          Struck(1760.0, 0.45,
                 {{1.0, 0.5, 0.25}, {2.0, 0.3, 0.18}, {2.76, 0.25, 0.12}, {5.4, 0.12, 0.06}, {8.93, 0.06, 0.03}}),
          0.8, 0.05);
  // Each coin a little quieter than the last, at uneven gaps, so the spill sounds tipped out rather than counted.
  constexpr int kCoins = 9;
  RandomGenerator random(0xC015);
  double at = 0.1;
  for (int coin = 0; coin < kCoins; ++coin) {
    const double hz = random.Range(3000.0f, 5200.0f);
    const double gain = (0.5 - 0.04 * coin) * random.Range(0.7f, 1.0f);
    MixInto(sound, Struck(hz, 0.12, {{1.0, 0.5, 0.04}, {1.48, 0.3, 0.03}, {2.31, 0.2, 0.02}, {3.12, 0.1, 0.015}}), gain,
            at);
    at += random.Range(0.03f, 0.055f);
  }
  return Finished(std::move(sound), kLength, 0.04);
}

// A soft rounded voice for gentle answers.
Samples SoftNote(double seconds, const Curve& frequencyHz, double gateSeconds, double releaseSeconds) {
  const Curve envelope = AdsrEnvelope(
      {.attackSeconds = 0.012, .decaySeconds = 0.06, .sustainLevel = 0.6, .releaseSeconds = releaseSeconds},
      gateSeconds);
  Samples note = Note(Waveform::Sine, seconds, frequencyHz, envelope);
  MixInto(note, Note(Waveform::Triangle, seconds, frequencyHz, envelope), 0.3);
  return SmoothLowPass(note, 2000.0);
}

// "Nuh-uh": a fourth down, the second note sagging a little as it fades.
Samples NoThanks() {
  constexpr double kLength = 0.35;
  Samples sound = SoftNote(0.15, Constant(kA4), 0.12, 0.025);
  MixInto(sound, SoftNote(0.21, Glide(kE4, Transpose(kE4, -1.0), 0.2), 0.12, 0.05), 1.0, 0.14);
  return Finished(std::move(sound), kLength, 0.03);
}

// A bubble pop that opens into a bright, nearly harmonic ding.
Samples TapUpgrade() {
  constexpr double kLength = 0.3;
  Samples sound = Note(Waveform::Sine, 0.05, Glide(380.0, 1300.0, 0.025), Percussive(0.001, 0.012));
  MixInto(sound, Struck(kG6, 0.28, {{1.0, 1.0, 0.18}, {2.0, 0.4, 0.09}, {3.0, 0.2, 0.06}, {4.2, 0.1, 0.04}}), 0.8,
          0.02);
  return Finished(std::move(sound), kLength, 0.03);
}

// Hollow, low and muffled on purpose: an error should not sound like a reward.
Samples NoPress() {
  constexpr double kLength = 0.2;
  const Curve pitch = Glide(190.0, 120.0, 0.06);
  Samples bonk = Tone(Waveform::Triangle, kLength, pitch);
  MixInto(bonk, Tone(Waveform::Square, kLength, pitch), 0.3);
  bonk = LowPass(bonk, Constant(700.0), 0.9);
  ApplyGain(bonk, Percussive(0.002, 0.05));
  MixInto(bonk, Note(Waveform::Sine, kLength, Glide(110.0, 60.0, 0.05), Percussive(0.001, 0.04)), 0.5);
  SoftClip(bonk, 1.5);
  return Finished(std::move(bonk), kLength, 0.02);
}

// Generic buttons get pressed all the time, so the click stays short and well under the other sounds.
Samples UiTap() {
  constexpr double kLength = 0.05;
  constexpr double kQuietPeak = 0.4;
  Samples sound = Note(Waveform::Sine, kLength, Glide(2000.0, 1300.0, 0.01), Percussive(0.0008, 0.006));
  MixInto(sound, NoiseBurst(kLength, 0x7A9, 4500.0, 1.2, 0.002), 0.3);
  return Finished(std::move(sound), kLength, 0.01, kQuietPeak);
}

struct Recipe {
  std::string_view name;
  Samples (*render)();
};

constexpr std::array kRecipes{
    Recipe{"jello_launch", JelloLaunch},
    Recipe{"swoosh_loop", SwooshLoop},
    Recipe{"jello_land", JelloLand},
    Recipe{"enemy_hit", EnemyHit},
    Recipe{"eat", Eat},
    Recipe{"reward_collected", RewardCollected},
    Recipe{"win", Win},
    Recipe{"money_collect", MoneyCollect},
    Recipe{"no_thanks", NoThanks},
    Recipe{"tap_upgrade", TapUpgrade},
    Recipe{"no_press", NoPress},
    Recipe{"ui_tap", UiTap},
};

const Recipe* FindRecipe(std::string_view name) {
  const auto found = std::find_if(kRecipes.begin(), kRecipes.end(), [name](const Recipe& r) { return r.name == name; });
  return found == kRecipes.end() ? nullptr : &*found;
}

int clipsSynthesised = 0;

std::vector<float> Synthesise(const Recipe& recipe) {
  const TimeSpent::Scope timed(SoundLibrary::SynthesisTime());
  ++clipsSynthesised;
  return recipe.render();
}

}  // namespace

std::shared_ptr<const AudioClip> SoundLibrary::Make(std::string_view name) {
  const Recipe* recipe = FindRecipe(name);
  if (recipe == nullptr) {
    return nullptr;
  }
  return std::make_shared<const AudioClip>(std::string(name),
                                           AudioClip::Synthesiser([recipe] { return Synthesise(*recipe); }));
}

std::optional<std::vector<float>> SoundLibrary::Render(std::string_view name) {
  const Recipe* recipe = FindRecipe(name);
  if (recipe == nullptr) {
    return std::nullopt;
  }
  return Synthesise(*recipe);
}

const std::vector<std::string_view>& SoundLibrary::Names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    std::transform(kRecipes.begin(), kRecipes.end(), std::back_inserter(all), [](const Recipe& r) { return r.name; });
    return all;
  }();
  return names;
}

TimeSpent& SoundLibrary::SynthesisTime() {
  static TimeSpent spent;
  return spent;
}

int SoundLibrary::ClipsSynthesised() { return clipsSynthesised; }

}  // namespace jg
