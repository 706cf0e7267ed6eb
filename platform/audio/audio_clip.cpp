#include "platform/audio/audio_clip.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace jg {
namespace {

std::int16_t ToPcm(float sample) {
  const float clipped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
  return static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
}

}  // namespace

void AudioClip::MixChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

AudioClip::AudioClip(std::string name, const std::vector<float>& samples) : name_(std::move(name)) {
  pcm_.reserve(samples.size());
  std::transform(samples.begin(), samples.end(), std::back_inserter(pcm_), ToPcm);
}

}  // namespace jg
