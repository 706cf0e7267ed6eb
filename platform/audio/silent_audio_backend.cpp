/*
 * Keeps the state of voices without making a sound. Whether one is playing is worked out on
 * request from its end time and the engine's clock, so nothing has to be updated per frame. Plays
 * and stops are recorded with the frame number and with names held in a set. With no current
 * engine, time and frame both read as zero.
 */
#include "platform/audio/silent_audio_backend.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace jg {
namespace {

double Now() {
  Engine* engine = Engine::CurrentOrNull();
  return engine != nullptr ? engine->Clock().UnscaledTime() : 0.0;
}

std::int64_t Frame() {
  const Engine* engine = Engine::CurrentOrNull();
  return engine != nullptr ? engine->FrameCount() : 0;
}

}  // namespace

int SilentAudioBackend::PlayingVoices() const {
  int playing = 0;
  for (std::size_t voice = 0; voice < voices_.size(); ++voice) {
    playing += IsPlaying(static_cast<int>(voice)) ? 1 : 0;
  }
  return playing;
}

int SilentAudioBackend::OpenVoice() {
  const auto closed = std::find_if(voices_.begin(), voices_.end(), [](const Voice& voice) { return !voice.open; });
  const auto index = static_cast<int>(closed - voices_.begin());
  if (closed == voices_.end()) {
    voices_.emplace_back();
  }
  voices_[static_cast<std::size_t>(index)] = Voice{};
  voices_[static_cast<std::size_t>(index)].open = true;
  return index;
}

void SilentAudioBackend::CloseVoice(int voice) {
  // Must come before the voice is marked closed: IsPlaying() is false for a closed voice, so the
  // stop would go unrecorded.
  Stop(voice);
  voices_.at(static_cast<std::size_t>(voice)).open = false;
}

void SilentAudioBackend::Play(int voice, const AudioClip& clip, float volume, bool loop, std::string_view sourceName) {
  Voice& played = voices_.at(static_cast<std::size_t>(voice));
  played.started = true;
  played.loop = loop;
  // A clip of 2 seconds played at 10.0 counts as playing until the clock reaches 12.0. A restart
  // just moves this time and records no stop.
  played.endTime = Now() + clip.LengthSeconds();
  played.volume = volume;
  played.clip = Kept(clip.Name());
  played.source = Kept(sourceName);
  Note(Record::Kind::Play, played);
}

void SilentAudioBackend::Stop(int voice) {
  if (IsPlaying(voice)) {
    Note(Record::Kind::Stop, voices_[static_cast<std::size_t>(voice)]);
  }
  voices_.at(static_cast<std::size_t>(voice)).started = false;
}

bool SilentAudioBackend::IsPlaying(int voice) const {
  const Voice& played = voices_.at(static_cast<std::size_t>(voice));
  return played.open && played.started && (played.loop || Now() < played.endTime);
}

float SilentAudioBackend::VoiceVolume(int voice) const { return voices_.at(static_cast<std::size_t>(voice)).volume; }

void SilentAudioBackend::SetVolume(int voice, float volume) {
  voices_.at(static_cast<std::size_t>(voice)).volume = volume;
}

void SilentAudioBackend::SetMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

std::string_view SilentAudioBackend::Kept(std::string_view name) {
  auto kept = names_.find(name);
  if (kept == names_.end()) {
    // Adding to a std::set leaves its other elements where they are, so views handed out earlier
    // stay valid.
    kept = names_.emplace(name).first;
  }
  return *kept;
}

void SilentAudioBackend::Note(Record::Kind kind, const Voice& voice) {
  records_.push_back({kind, voice.clip, voice.source, Frame()});
}

}  // namespace jg
