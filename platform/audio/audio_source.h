#pragma once
// AudioSource: plays one clip from a scene object. Play() always starts from the beginning; a sound
// still playing restarts rather than overlapping itself. The sound stops when the source is disabled,
// its object deactivated, or either destroyed. Without an audio system in the engine it stays silent.

#include <memory>
#include <optional>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace jg {

class AudioBackend;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, bool loop = false);

  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  // A new clip stops the old one's sound.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  float Volume() const { return volume_; }
  // 0..1; a sound that plays changes at once.
  void SetVolume(float volume);
  bool Loop() const { return loop_; }
  // Takes effect at the next Play().
  void SetLoop(bool loop) { loop_ = loop; }

  void Play();
  void Stop();
  bool IsPlaying() const;

  void OnDisabled() override { Stop(); }
  void OnDestroyed() override;

 private:
  AudioBackend* Backend() const;

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  std::optional<int> voice_;  // opened at the first play
};

}  // namespace jg
