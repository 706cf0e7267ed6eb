/*
 * Renders sounds as float sample buffers: oscillators and noise make the raw signal, curves steer
 * its pitch and loudness, and filters, mixing, clipping and fades shape the result. A curve is a
 * function of seconds counted from the start of the buffer it is applied to, so a part is shaped
 * on its own clock before MixInto places it later in a mix. Oscillator phase and filter history
 * run from sample to sample within one call and are dropped at its end.
 */
#include "app/content/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "platform/audio/audio_clip.h"
#include "platform/core/random.h"

namespace jg::synth {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Filters above this would meet the Nyquist limit and blow up.
constexpr double kHighestFilterHz = 0.45 * kRate;
constexpr double kLowestFilterHz = 10.0;

double Fraction(double value) { return value - std::floor(value); }

// PolyBLEP: smooths the jump of a naive square over one sample, removing most of its aliasing.
double PolyBlep(double phase, double step) {
  // Just after the jump the correction climbs from -1 to 0, so at phase 0 the square's 1 becomes
  // 0, the middle of the jump.
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  // Just before the wrap it climbs from 0 towards 1, lifting the square's -1 to meet that same
  // middle.
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The square rises at phase 0 and falls at 0.5. The second correction is shifted by half a cycle
// to reach the falling edge, and subtracted because that jump goes down.
double BandLimitedSquare(double phase, double step) {
  double value = phase < 0.5 ? 1.0 : -1.0;
  value += PolyBlep(phase, step);
  value -= PolyBlep(Fraction(phase + 0.5), step);
  return value;
}

// Starts at zero and rises, like the sine. Its harmonics fall at 12 dB/octave, so at our pitches
// the naive shape aliases too little to hear.
double Triangle(double phase) { return 4.0 * std::abs(Fraction(phase + 0.75) - 0.5) - 1.0; }

double Oscillate(Waveform waveform, double phase, double step) {
  switch (waveform) {
    case Waveform::Sine: return std::sin(kTwoPi * phase);
    case Waveform::Triangle: return Triangle(phase);
    case Waveform::Square: return BandLimitedSquare(phase, step);
  }
  return 0.0;
}

struct BiquadCoefficients {
  double b0, b1, b2, a1, a2;  // normalised by a0
};

// Both biquad designs pass through this clamp, so a sweep may swing to zero or far too high and
// omega still stays above 0 and at most 0.9 pi.
double FilterOmega(double hz) { return kTwoPi * std::clamp(hz, kLowestFilterHz, kHighestFilterHz) / kRate; }

// Passes the lowest frequencies at unity gain. A larger q narrows and raises the resonance at the
// cutoff; q must be above zero, as it divides.
BiquadCoefficients LowPassCoefficients(double hz, double q) {
  const double omega = FilterOmega(hz);
  const double alpha = std::sin(omega) / (2.0 * q);
  const double cosine = std::cos(omega);
  const double a0 = 1.0 + alpha;
  return {(1.0 - cosine) / 2.0 / a0, (1.0 - cosine) / a0, (1.0 - cosine) / 2.0 / a0, -2.0 * cosine / a0,
          (1.0 - alpha) / a0};
}

// Unity gain at the centre, so moving the centre changes the colour, not the loudness.
BiquadCoefficients BandPassCoefficients(double hz, double q) {
  const double omega = FilterOmega(hz);
  const double alpha = std::sin(omega) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  return {alpha / a0, 0.0, -alpha / a0, -2.0 * std::cos(omega) / a0, (1.0 - alpha) / a0};
}

// Direct form I: it keeps the input history, so coefficients may change every sample without bursts.
template <typename CoefficientsAt>
Samples RunBiquad(const Samples& input, CoefficientsAt coefficientsAt) {
  Samples output(input.size());
  // The history is kept in double and starts at zero, so rounding to float never feeds back, but
  // the first outputs are the filter settling rather than its steady sound.
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const BiquadCoefficients c = coefficientsAt(SecondsAt(i));
    const double x0 = input[i];
    const double y0 = c.b0 * x0 + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
    // Each exchange stores the new value and hands the old one down, so x2 and y2 must be assigned
    // this way before the next sample.
    x2 = std::exchange(x1, x0);
    y2 = std::exchange(y1, y0);
    output[i] = static_cast<float>(y0);
  }
  return output;
}

// Capping at half the buffer keeps a fade-in and a fade-out from overlapping. With fewer than two
// samples the length is zero, so the fade loops never run and FadeGain never divides by zero.
std::size_t FadeLength(const Samples& samples, double seconds) {
  return std::min(SampleCount(seconds), samples.size() / 2);
}

// Raised cosine: 0 at the outermost sample, rising smoothly to 1 at the inner end of the fade.
float FadeGain(std::size_t index, std::size_t length) {
  // With a length of 4 the gains are 0, 0.15, 0.5 and 0.85; the first sample past the fade is the
  // one at full level.
  const double position = static_cast<double>(index) / static_cast<double>(length);
  return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * position));
}

}  // namespace

std::size_t SampleCount(double seconds) {
  // Negative times count as zero, since converting a negative count to an unsigned size would ask
  // for an enormous buffer.
  return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kRate));
}

double SecondsAt(std::size_t index) { return static_cast<double>(index) / kRate; }

Samples Silence(double seconds) { return Samples(SampleCount(seconds), 0.0f); }

Curve Constant(double value) {
  return [value](double) { return value; };
}

// Moves by equal ratios in equal times, so the pitch seems to slide evenly: from 200 to 800 Hz it
// passes 400 halfway. Both ends must be above zero. The end value holds afterwards, and a duration
// of zero starts there.
Curve Glide(double from, double to, double seconds) {
  const double ratio = to / from;
  return [from, ratio, seconds](double t) {
    const double progress = seconds <= 0.0 ? 1.0 : std::clamp(t / seconds, 0.0, 1.0);
    return from * std::pow(ratio, progress);
  };
}

Curve Vibrato(Curve base, double rateHz, double depthSemitones, double fadeSeconds) {
  return [base = std::move(base), rateHz, depthSemitones, fadeSeconds](double t) {
    // A fade time of zero or less keeps the wobble at full depth; otherwise the depth shrinks in a
    // straight line, to half at 0.125 s for a fade of 0.25 s.
    const double fade = fadeSeconds <= 0.0 ? 1.0 : std::max(0.0, 1.0 - t / fadeSeconds);
    return Transpose(base(t), depthSemitones * fade * std::sin(kTwoPi * rateHz * t));
  };
}

Curve Scaled(Curve base, double factor) {
  return [base = std::move(base), factor](double t) { return base(t) * factor; };
}

double Transpose(double hz, double semitones) { return hz * std::exp2(semitones / 12.0); }

// The decay is a time constant, not a length: the level is about 37% one decaySeconds after the
// peak and never quite reaches zero. An attack of zero skips the ramp and its division.
Curve Percussive(double attackSeconds, double decaySeconds) {
  return [attackSeconds, decaySeconds](double t) {
    if (t < attackSeconds) {
      return t / attackSeconds;
    }
    return std::exp(-(t - attackSeconds) / decaySeconds);
  };
}

Curve AdsrEnvelope(const Adsr& shape, double gateSeconds) {
  const auto held = [shape](double t) {
    if (t < shape.attackSeconds) {
      return t / shape.attackSeconds;
    }
    const double fall = std::exp(-(t - shape.attackSeconds) / shape.decaySeconds);
    return shape.sustainLevel + (1.0 - shape.sustainLevel) * fall;
  };
  return [held, shape, gateSeconds](double t) {
    if (t < gateSeconds) {
      return held(t);
    }
    // The release falls from whatever level the gate caught, so a gate that closes during the
    // attack makes no jump: halfway up the ramp, it fades from 0.5.
    return held(gateSeconds) * std::exp(-(t - gateSeconds) / shape.releaseSeconds);
  };
}

// Adds up phase step by step instead of multiplying frequency by time, so a gliding pitch bends
// the wave without breaking it.
Samples Tone(Waveform waveform, double seconds, const Curve& frequencyHz) {
  Samples samples(SampleCount(seconds));
  double phase = 0.0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Half a cycle per sample is the highest pitch the rate can carry; the tiny lower bound keeps
    // the phase moving forward when a curve gives zero or less.
    const double step = std::clamp(frequencyHz(SecondsAt(i)) / kRate, 1e-9, 0.5);
    samples[i] = static_cast<float>(Oscillate(waveform, phase, step));
    phase = Fraction(phase + step);
  }
  return samples;
}

Samples Note(Waveform waveform, double seconds, const Curve& frequencyHz, const Curve& envelope) {
  Samples samples = Tone(waveform, seconds, frequencyHz);
  ApplyGain(samples, envelope);
  return samples;
}

// Takes one draw per sample, so with the same seed a shorter burst is the beginning of a longer
// one.
Samples WhiteNoise(double seconds, std::uint64_t seed) {
  RandomGenerator random(seed);
  Samples samples(SampleCount(seconds));
  std::generate(samples.begin(), samples.end(), [&random] { return random.Range(-1.0f, 1.0f); });
  return samples;
}

void ApplyGain(Samples& samples, const Curve& gain) {
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<float>(samples[i] * gain(SecondsAt(i)));
  }
}

Samples SmoothLowPass(const Samples& input, double cutoffHz) {
  // A one-pole filter: each output moves this fraction of the way to the input. It cuts more
  // gently than LowPass and has no resonance.
  const double smoothing = 1.0 - std::exp(-kTwoPi * std::clamp(cutoffHz, kLowestFilterHz, kHighestFilterHz) / kRate);
  Samples output(input.size());
  double state = 0.0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    state += smoothing * (input[i] - state);
    output[i] = static_cast<float>(state);
  }
  return output;
}

Samples LowPass(const Samples& input, const Curve& cutoffHz, double q) {
  return RunBiquad(input, [&cutoffHz, q](double t) { return LowPassCoefficients(cutoffHz(t), q); });
}

Samples BandPass(const Samples& input, const Curve& centreHz, double q) {
  return RunBiquad(input, [&centreHz, q](double t) { return BandPassCoefficients(centreHz(t), q); });
}

// Grows the mix when the part runs past its end: 100 samples placed at 50 in a mix of 80 make it
// 150 long. Sums may exceed full scale here, as nothing is clipped.
void MixInto(Samples& mix, const Samples& part, double gain, double atSeconds) {
  const std::size_t offset = SampleCount(atSeconds);
  if (mix.size() < offset + part.size()) {
    mix.resize(offset + part.size(), 0.0f);
  }
  for (std::size_t i = 0; i < part.size(); ++i) {
    mix[offset + i] += static_cast<float>(part[i] * gain);
  }
}

void SoftClip(Samples& samples, double drive) {
  // Dividing by tanh(drive) keeps a full-scale sample at full scale, so only the shape changes.
  const double makeUp = 1.0 / std::tanh(drive);
  for (float& sample : samples) {
    sample = static_cast<float>(std::tanh(drive * sample) * makeUp);
  }
}

void Normalize(Samples& samples, double peak) {
  const double loudest = Peak(samples);
  // Silence has no peak to scale from, so it is left as it is instead of dividing by zero.
  if (loudest <= 0.0) {
    return;
  }
  const double scale = peak / loudest;
  for (float& sample : samples) {
    sample = static_cast<float>(sample * scale);
  }
}

void FadeIn(Samples& samples, double seconds) {
  const std::size_t length = FadeLength(samples, seconds);
  for (std::size_t i = 0; i < length; ++i) {
    samples[i] *= FadeGain(i, length);
  }
}

void FadeOut(Samples& samples, double seconds) {
  const std::size_t length = FadeLength(samples, seconds);
  for (std::size_t i = 0; i < length; ++i) {
    // Counts back from the end, so the very last sample becomes exactly zero.
    samples[samples.size() - 1 - i] *= FadeGain(i, length);
  }
}

Samples SeamlessLoop(const Samples& longer, double loopSeconds, double crossfadeSeconds) {
  const std::size_t loopLength = SampleCount(loopSeconds);
  const std::size_t fadeLength = SampleCount(crossfadeSeconds);
  // The blend reads fadeLength samples past the loop and writes the same number at its head, so
  // both must fit: a loop of 2 s with a 0.3 s crossfade needs 2.3 s of recording.
  if (fadeLength > loopLength || longer.size() < loopLength + fadeLength) {
    throw std::invalid_argument("SeamlessLoop: the recording is shorter than the loop plus its crossfade");
  }
  Samples loop(longer.begin(), longer.begin() + static_cast<std::ptrdiff_t>(loopLength));
  // The head starts as the sample right after the loop's last one and turns into the real head.
  for (std::size_t i = 0; i < fadeLength; ++i) {
    // Sine and cosine keep the summed power steady for unrelated signals such as noise: halfway,
    // both gains are about 0.71, where straight 0.5 gains would leave a dip.
    const double angle = 0.5 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(fadeLength);
    loop[i] = static_cast<float>(longer[i] * std::sin(angle) + longer[loopLength + i] * std::cos(angle));
  }
  return loop;
}

// Measures the largest distance from zero on either side; an empty buffer gives 0, which Normalize
// treats as silence.
double Peak(const Samples& samples) {
  double loudest = 0.0;
  for (const float sample : samples) {
    loudest = std::max(loudest, static_cast<double>(std::abs(sample)));
  }
  return loudest;
}

}  // namespace jg::synth
