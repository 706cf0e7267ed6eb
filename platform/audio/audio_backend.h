#pragma once
// AudioBackend: what the audio sources play through. Each source gets a voice of its own, and a clip
// played on a voice replaces whatever that voice was playing, so a sound never overlaps itself.

#include <string_view>

#include "platform/audio/audio_clip.h"

namespace jg {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // A voice for a new source; a closed voice stops and may be handed out again.
  virtual int OpenVoice() = 0;
  virtual void CloseVoice(int voice) = 0;

  // Plays the clip from its start; `sourceName` names the scene object, for records and messages.
  virtual void Play(int voice, const AudioClip& clip, float volume, bool loop, std::string_view sourceName) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetVolume(int voice, float volume) = 0;

  // Scales every voice; 0..1.
  virtual void SetMasterVolume(float volume) = 0;
  virtual float MasterVolume() const = 0;
};

}  // namespace jg
