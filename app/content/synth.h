#pragma once
// The small synthesiser behind every game sound: oscillators, noise, envelopes, filters and the
// finishing steps (mix, soft clip, normalise, fades). Everything works on whole buffers of mono
// samples at AudioClip::kSampleRate; time-varying settings are curves of the time in seconds.
// Nothing here reads a clock or an unseeded generator, so a recipe gives the same samples every run.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace jg::synth {

using Samples = std::vector<float>;
// A value over time (seconds from the start of the buffer): a frequency, a gain, a cutoff.
using Curve = std::function<double(double seconds)>;

// The level every finished sound is normalised to: loud, with headroom for the mixer.
inline constexpr double kFinishedPeak = 0.8;

std::size_t SampleCount(double seconds);
double SecondsAt(std::size_t index);
Samples Silence(double seconds);

// --- curves ---------------------------------------------------------------------------------------
Curve Constant(double value);
// Exponential glide from `from` to `to` (both > 0) over `seconds`, then holds `to`; sounds even to the ear.
Curve Glide(double from, double to, double seconds);
// Wobbles `base` by ±depthSemitones at rateHz; the depth fades linearly to zero by `fadeSeconds`
// (0 keeps it for good).
Curve Vibrato(Curve base, double rateHz, double depthSemitones, double fadeSeconds = 0.0);
// `base` times a fixed factor: an octave or a detuned copy of another curve.
Curve Scaled(Curve base, double factor);
// The frequency `semitones` away from `hz`.
double Transpose(double hz, double semitones);

// --- envelopes (gain curves, 0..1) ----------------------------------------------------------------
// A struck sound: a linear rise over attackSeconds, then an exponential decay with time constant decaySeconds.
Curve Percussive(double attackSeconds, double decaySeconds);

struct Adsr {
  double attackSeconds = 0.005;
  double decaySeconds = 0.05;  // time constant of the fall towards sustain
  double sustainLevel = 0.7;
  double releaseSeconds = 0.1;  // time constant of the fall after the gate closes
};
// Held for gateSeconds, then released.
Curve AdsrEnvelope(const Adsr& shape, double gateSeconds);

// --- sources --------------------------------------------------------------------------------------
enum class Waveform { Sine, Triangle, Square };
// One oscillator following a frequency curve. The sine and the triangle start at zero; the square
// starts at full scale, so it wants an envelope. The square is band-limited (PolyBLEP) so high notes
// do not alias into a hiss.
Samples Tone(Waveform waveform, double seconds, const Curve& frequencyHz);
// Tone shaped by an envelope.
Samples Note(Waveform waveform, double seconds, const Curve& frequencyHz, const Curve& envelope);
// Uniform white noise in [-1, 1]; the seed fixes every sample.
Samples WhiteNoise(double seconds, std::uint64_t seed);

// --- shaping --------------------------------------------------------------------------------------
void ApplyGain(Samples& samples, const Curve& gain);
// Gentle 6 dB/octave low-pass: takes the edge off without colouring the sound.
Samples SmoothLowPass(const Samples& input, double cutoffHz);
// Resonant 12 dB/octave filters (RBJ biquads); the frequency may move over time.
Samples LowPass(const Samples& input, const Curve& cutoffHz, double q = 0.707);
Samples BandPass(const Samples& input, const Curve& centreHz, double q);

// --- finishing ------------------------------------------------------------------------------------
// Adds `part` times `gain` into `mix`, starting atSeconds in; `mix` grows when the part runs past its end.
void MixInto(Samples& mix, const Samples& part, double gain = 1.0, double atSeconds = 0.0);
// tanh saturation: rounds off peaks and adds warmth; drive 1 is barely audible, 4 is gritty.
void SoftClip(Samples& samples, double drive);
// Scales the loudest sample to `peak`; silence stays silence.
void Normalize(Samples& samples, double peak = kFinishedPeak);
// Raised-cosine fades so a sound never starts or stops with a click (each at most half the buffer).
void FadeIn(Samples& samples, double seconds);
void FadeOut(Samples& samples, double seconds);
// Turns a recording of loopSeconds + crossfadeSeconds into a loop of loopSeconds whose end runs into
// its start without a seam: the extra tail is faded into the head with equal power (right for noise).
Samples SeamlessLoop(const Samples& longer, double loopSeconds, double crossfadeSeconds);

double Peak(const Samples& samples);

}  // namespace jg::synth
