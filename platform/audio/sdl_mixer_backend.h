#pragma once
// SdlMixerBackend: plays through SDL_mixer on the default sound device. Every voice is a mixer
// channel of its own; the channel count grows as sources appear.

#include <stdexcept>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace jg {

// There is no sound device to open; what() is SDL's reason.
class AudioDeviceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SdlMixerBackend : public AudioBackend {
 public:
  // Throws AudioDeviceError when the device cannot be opened.
  SdlMixerBackend();

  int OpenVoice() override;
  void CloseVoice(int voice) override;
  void Play(int voice, const AudioClip& clip, float volume, bool loop, std::string_view sourceName) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVolume(int voice, float volume) override;
  void SetMasterVolume(float volume) override;
  float MasterVolume() const override { return masterVolume_; }

 private:
  // SDL's audio subsystem, initialised for as long as the backend lives.
  class AudioSubsystem {
   public:
    AudioSubsystem();
    ~AudioSubsystem();
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;
  };
  // The opened mixer device; closing it halts every channel.
  class MixerDevice {
   public:
    MixerDevice();
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;
  };
  struct Voice {
    bool open = false;
    float volume = 1.0f;
  };

  void ApplyVolume(int voice) const;

  AudioSubsystem subsystem_;
  MixerDevice device_;
  std::vector<Voice> voices_;
  float masterVolume_ = 1.0f;
};

}  // namespace jg
