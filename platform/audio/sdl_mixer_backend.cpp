/*
 * Turns clips into SDL_mixer chunks and plays each voice on the mixer channel of the same number.
 * A clip's samples are wrapped as a WAV when it has no chunk yet, and the loaded chunk is kept on
 * the clip for later plays. The audio subsystem is initialised before the device is opened and, by
 * member order, shut down after it is closed. The voice table holds each voice's own volume, so
 * that a new master volume can be applied to the open ones.
 */
#include "platform/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/log.h"

namespace jg {
namespace {

constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;

void AppendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int byteCount) {
  // Lowest byte first, as WAV wants: 0x1234 with a byteCount of 2 is written as 0x34, 0x12.
  for (int i = 0; i < byteCount; ++i) {
    bytes.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
  }
}

void AppendTag(std::vector<std::uint8_t>& bytes, const char (&tag)[5]) { bytes.insert(bytes.end(), tag, tag + 4); }

// A WAV file in memory: SDL_mixer's loader converts it to whatever format the device runs at.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
  constexpr std::uint32_t kBytesPerSample = 2;
  const auto dataBytes = static_cast<std::uint32_t>(clip.Pcm().size() * kBytesPerSample);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  AppendTag(bytes, "RIFF");
  // This size leaves out the tag and the size field themselves, 8 of the 44 header bytes. 100
  // samples make 200 data bytes, 236 here and 244 in the whole buffer.
  AppendLittleEndian(bytes, 36 + dataBytes, 4);
  AppendTag(bytes, "WAVE");
  AppendTag(bytes, "fmt ");
  AppendLittleEndian(bytes, 16, 4);  // format block size
  AppendLittleEndian(bytes, 1, 2);   // integer PCM
  AppendLittleEndian(bytes, 1, 2);   // mono
  AppendLittleEndian(bytes, AudioClip::kSampleRate, 4);
  AppendLittleEndian(bytes, AudioClip::kSampleRate * kBytesPerSample, 4);  // bytes per second
  AppendLittleEndian(bytes, kBytesPerSample, 2);                           // bytes per frame
  AppendLittleEndian(bytes, 16, 2);                                        // bits per sample
  AppendTag(bytes, "data");
  AppendLittleEndian(bytes, dataBytes, 4);
  for (const std::int16_t sample : clip.Pcm()) {
    AppendLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
  }
  return bytes;
}

Mix_Chunk* ChunkFor(const AudioClip& clip) {
  if (clip.MixerChunk() == nullptr) {
    const std::vector<std::uint8_t> wav = EncodeWav(clip);
    SDL_RWops* const memory = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    // The mixer loads the samples into a buffer of its own, so the chunk outlives the local WAV
    // bytes. The reader is closed by the call, whether or not loading succeeds.
    clip.KeepMixerChunk(AudioClip::MixChunkPtr(Mix_LoadWAV_RW(memory, /*freesrc=*/1)));
  }
  return clip.MixerChunk();
}

}  // namespace

SdlMixerBackend::AudioSubsystem::AudioSubsystem() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    throw AudioDeviceError(SDL_GetError());
  }
}

SdlMixerBackend::AudioSubsystem::~AudioSubsystem() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

SdlMixerBackend::MixerDevice::MixerDevice() {
  // If this throws, the subsystem member is already built, and its destructor undoes the
  // initialisation.
  if (Mix_OpenAudio(AudioClip::kSampleRate, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
    throw AudioDeviceError(Mix_GetError());
  }
}

SdlMixerBackend::MixerDevice::~MixerDevice() { Mix_CloseAudio(); }

SdlMixerBackend::SdlMixerBackend() = default;

int SdlMixerBackend::OpenVoice() {
  const auto closed = std::find_if(voices_.begin(), voices_.end(), [](const Voice& voice) { return !voice.open; });
  // With no closed voice this is the old size, the very place emplace_back fills: three open
  // voices give index 3.
  const auto index = static_cast<int>(closed - voices_.begin());
  if (closed == voices_.end()) {
    voices_.emplace_back();
    // Passing -1 only asks for the count. The mixer may have more channels than there are voices,
    // and setting a smaller number would take channels away.
    if (Mix_AllocateChannels(-1) < static_cast<int>(voices_.size())) {
      Mix_AllocateChannels(static_cast<int>(voices_.size()));
    }
  }
  // A reused voice must not inherit the volume of its last owner.
  voices_[static_cast<std::size_t>(index)] = Voice{};
  voices_[static_cast<std::size_t>(index)].open = true;
  return index;
}

void SdlMixerBackend::CloseVoice(int voice) {
  Mix_HaltChannel(voice);
  voices_.at(static_cast<std::size_t>(voice)).open = false;
}

void SdlMixerBackend::Play(int voice, const AudioClip& clip, float volume, bool loop, std::string_view sourceName) {
  if (clip.Pcm().empty()) {
    Mix_HaltChannel(voice);  // nothing to hear, but whatever played before still ends
    return;
  }
  Mix_Chunk* const chunk = ChunkFor(clip);
  if (chunk == nullptr) {
    Log::Warning("Sound " + clip.Name() + " on " + std::string(sourceName) + " cannot play: " + Mix_GetError());
    return;
  }
  voices_.at(static_cast<std::size_t>(voice)).volume = volume;
  // Set before the sound starts, because a channel keeps its last volume and would otherwise begin
  // at the old level.
  ApplyVolume(voice);
  // The last argument counts repeats: 0 plays once, -1 loops without end. A sound already on the
  // channel is replaced, which is what makes a second play a restart.
  if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0) {
    Log::Warning("Sound " + clip.Name() + " on " + std::string(sourceName) + " cannot play: " + Mix_GetError());
  }
}

void SdlMixerBackend::Stop(int voice) { Mix_HaltChannel(voice); }

bool SdlMixerBackend::IsPlaying(int voice) const { return Mix_Playing(voice) != 0; }

void SdlMixerBackend::SetVolume(int voice, float volume) {
  voices_.at(static_cast<std::size_t>(voice)).volume = volume;
  ApplyVolume(voice);
}

void SdlMixerBackend::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  for (std::size_t voice = 0; voice < voices_.size(); ++voice) {
    // Closed voices can be skipped: Play() applies the master volume when one is in use again.
    if (voices_[voice].open) {
      ApplyVolume(static_cast<int>(voice));
    }
  }
}

void SdlMixerBackend::ApplyVolume(int voice) const {
  const float level = voices_.at(static_cast<std::size_t>(voice)).volume * masterVolume_;
  // The mixer's scale ends at 128, so a voice at 0.5 under a master of 0.5 has level 0.25 and is
  // set to 32.
  Mix_Volume(voice, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

}  // namespace jg
