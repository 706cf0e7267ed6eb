/*
 * Gives each listed sound an audio source on this object, then finds sounds by name to play or
 * stop them. A call made before the first frame still returns the record but stays silent, because
 * its Source is not set yet.
 */
#include "game/feedback/audio_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"

namespace jg {

void AudioManager::OnFirstFrame() {
  for (Sound& sound : Sounds) {
    AudioSource& source = Object().AddComponent<AudioSource>();
    source.SetClip(sound.Clip);
    source.SetVolume(sound.Volume);
    source.SetLoop(sound.Loop);
    sound.Source = source;
  }
}

Sound* AudioManager::Find(std::string_view name) {
  for (Sound& sound : Sounds) {
    if (sound.name == name) {
      return &sound;
    }
  }
  Log::Warning("AudioManager has no sound named " + std::string(name));
  return nullptr;
}

Sound* AudioManager::Play(std::string_view name) {
  Sound* sound = Find(name);
  if (sound != nullptr && sound->Source) {
    sound->Source->Play();
  }
  return sound;
}

Sound* AudioManager::Stop(std::string_view name) {
  Sound* sound = Find(name);
  if (sound != nullptr && sound->Source) {
    sound->Source->Stop();
  }
  return sound;
}

void AudioManager::PlaySequential(std::vector<std::string> names) {
  StartRoutine(PlaySequentialCoroutine(std::move(names)));
}

// The names are held by value because the coroutine resumes after its caller has returned, when a
// reference could dangle.
Routine AudioManager::PlaySequentialCoroutine(std::vector<std::string> names) {
  for (const std::string& name : names) {
    Sound* sound = Play(name);
    // An unknown name or a missing clip waits 0 seconds, so the sequence carries on. Clips of 1.5
    // and 2 seconds start at about 0 and 1.5.
    const float length = sound != nullptr && sound->Clip ? sound->Clip->LengthSeconds() : 0.0f;
    co_await Seconds{length};
  }
}

}  // namespace jg
