#pragma once
// AudioClip: a sound the game makes in code. Mono, 44100 Hz, kept as 16-bit PCM. The SDL mixer
// backend converts it for the sound device the first time it plays and keeps that copy with the clip,
// so the converted sound lives exactly as long as the clip does.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace jg {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  struct MixChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  using MixChunkPtr = std::unique_ptr<Mix_Chunk, MixChunkDeleter>;

  // Samples outside [-1, 1] are clipped, as a speaker would.
  AudioClip(std::string name, const std::vector<float>& samples);

  const std::string& Name() const { return name_; }
  const std::vector<std::int16_t>& Pcm() const { return pcm_; }
  double LengthSeconds() const { return static_cast<double>(pcm_.size()) / kSampleRate; }

  // The mixer's copy, for the SDL mixer backend only.
  Mix_Chunk* MixerChunk() const { return mixerChunk_.get(); }
  void KeepMixerChunk(MixChunkPtr chunk) const { mixerChunk_ = std::move(chunk); }

 private:
  std::string name_;
  std::vector<std::int16_t> pcm_;
  mutable MixChunkPtr mixerChunk_;
};

}  // namespace jg
