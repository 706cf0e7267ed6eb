#pragma once
// AudioClip: a sound the game makes in code. Mono, 44100 Hz, kept as 16-bit PCM. The SDL mixer
// backend converts it for the sound device the first time it plays and keeps that copy with the clip,
// so the converted sound lives exactly as long as the clip does.

#include <cstdint>
#include <functional>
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
  // A clip whose samples are made the first time they are needed: when it first plays, or its
  // samples or length are read. A game can hold every sound without synthesising the ones that
  // never play. `synthesise` must give the same samples whenever it is called.
  using Synthesiser = std::function<std::vector<float>()>;
  AudioClip(std::string name, Synthesiser synthesise);

  const std::string& Name() const { return name_; }
  // Synthesises a lazily made clip first.
  const std::vector<std::int16_t>& Pcm() const;
  double LengthSeconds() const { return static_cast<double>(Pcm().size()) / kSampleRate; }
  // Whether the samples exist yet.
  bool Synthesised() const { return !synthesise_; }

  // The mixer's copy, for the SDL mixer backend only.
  Mix_Chunk* MixerChunk() const { return mixerChunk_.get(); }
  void KeepMixerChunk(MixChunkPtr chunk) const { mixerChunk_ = std::move(chunk); }

 private:
  std::string name_;
  mutable Synthesiser synthesise_;  // until the first use, for a lazily made clip
  mutable std::vector<std::int16_t> pcm_;
  mutable MixChunkPtr mixerChunk_;
};

}  // namespace jg
