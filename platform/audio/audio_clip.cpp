/*
 * Turns float samples into 16-bit PCM, at construction or, for a clip given a function, on the
 * first call to Pcm.
 */
#include "platform/audio/audio_clip.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace jg {
namespace {

std::int16_t ToPcm(float sample) {
  // NaN would pass through clamp, so non-finite samples, infinities included, become silence.
  const float clipped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
  // Scaling by 32767 keeps 1.0 in range; -1.0 gives -32767 and 0.5 gives 16384.
  return static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
}

std::vector<std::int16_t> PcmOf(const std::vector<float>& samples) {
  std::vector<std::int16_t> pcm;
  pcm.reserve(samples.size());
  std::transform(samples.begin(), samples.end(), std::back_inserter(pcm), ToPcm);
  return pcm;
}

}  // namespace

void AudioClip::MixChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

AudioClip::AudioClip(std::string name, const std::vector<float>& samples)
    : name_(std::move(name)), pcm_(PcmOf(samples)) {}

AudioClip::AudioClip(std::string name, Synthesiser synthesise)
    : name_(std::move(name)), synthesise_(std::move(synthesise)) {}

const std::vector<std::int16_t>& AudioClip::Pcm() const {
  if (synthesise_) {
    pcm_ = PcmOf(synthesise_());
    // Cleared only after success: if synthesis throws, the next call tries again.
    synthesise_ = nullptr;
  }
  return pcm_;
}

}  // namespace jg
