/*
 * Plays a clip for a scene object by passing its calls on to the backend held by the engine's
 * audio system. The backend is looked up afresh on each call and may be absent, and then nothing
 * is played. A voice is opened at the first successful play, kept through stops and clip changes,
 * and given back when the component is destroyed.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace jg {

AudioSource::AudioSource(std::shared_ptr<const AudioClip> clip, float volume, bool loop)
    : clip_(std::move(clip)), volume_(std::clamp(volume, 0.0f, 1.0f)), loop_(loop) {}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip != clip_) {
    // Stopped before the old clip is released, since a mixer channel may still be reading the
    // chunk that clip keeps.
    Stop();
    clip_ = std::move(clip);
  }
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (AudioBackend* backend = Backend(); backend != nullptr && voice_) {
    backend->SetVolume(*voice_, volume_);
  }
}

void AudioSource::Play() {
  AudioBackend* const backend = Backend();
  if (backend == nullptr) {
    return;
  }
  if (!clip_) {
    Log::Warning("Audio source " + Object().Name() + " has no clip to play");
    return;
  }
  if (!IsActiveAndEnabled()) {
    // Nothing would stop it again: the disabled hook has already run.
    Log::Warning("Audio source " + Object().Name() + " is not active and cannot play");
    return;
  }
  if (!voice_) {
    voice_ = backend->OpenVoice();
  }
  backend->Play(*voice_, *clip_, volume_, loop_, Object().Name());
}

void AudioSource::Stop() {
  if (AudioBackend* backend = Backend(); backend != nullptr && voice_) {
    backend->Stop(*voice_);
  }
}

bool AudioSource::IsPlaying() const {
  const AudioBackend* const backend = Backend();
  return backend != nullptr && voice_ && backend->IsPlaying(*voice_);
}

void AudioSource::OnDestroyed() {
  if (AudioBackend* backend = Backend(); backend != nullptr && voice_) {
    backend->CloseVoice(*voice_);
  }
  // Cleared even without a backend, so that a later call cannot reach a voice number that may by
  // then belong to another source.
  voice_.reset();
}

AudioBackend* AudioSource::Backend() const {
  const AudioSystem* const system = GetEngine().GetSystem<AudioSystem>();
  return system != nullptr ? &system->Backend() : nullptr;
}

}  // namespace jg
