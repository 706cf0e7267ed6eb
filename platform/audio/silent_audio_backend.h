#pragma once
// SilentAudioBackend: plays nothing and writes down every play and stop, for headless runs, tests and
// machines without a sound device. A sound counts as playing from its play until its clip's length
// has passed (forever when looping), in unscaled game time: like a real mixer, slow motion does not
// stretch a sound.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace jg {

class SilentAudioBackend : public AudioBackend {
 public:
  // Room for many plays up front, so that noting one does not reach for the heap.
  SilentAudioBackend() { records_.reserve(1024); }
  // Records point into the names this backend keeps.
  SilentAudioBackend(const SilentAudioBackend&) = delete;
  SilentAudioBackend& operator=(const SilentAudioBackend&) = delete;
  struct Record {
    enum class Kind { Play, Stop };
    Kind kind = Kind::Play;
    // Names kept by the backend for as long as it lives, each once: a play notes itself without
    // copying a string.
    std::string_view clip;
    std::string_view source;  // the scene object's name
    std::int64_t frame = 0;

    bool operator==(const Record&) const = default;
  };

  // Plays, restarts included, and stops of sounds that were still playing.
  const std::vector<Record>& Records() const { return records_; }
  int PlayingVoices() const;
  float VoiceVolume(int voice) const;

  int OpenVoice() override;
  void CloseVoice(int voice) override;
  void Play(int voice, const AudioClip& clip, float volume, bool loop, std::string_view sourceName) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVolume(int voice, float volume) override;
  void SetMasterVolume(float volume) override;
  float MasterVolume() const override { return masterVolume_; }

 private:
  struct Voice {
    bool open = false;
    bool started = false;
    bool loop = false;
    double endTime = 0.0;
    float volume = 1.0f;
    std::string_view clip;
    std::string_view source;
  };

  void Note(Record::Kind kind, const Voice& voice);
  std::string_view Kept(std::string_view name);

  std::vector<Voice> voices_;
  std::vector<Record> records_;
  std::set<std::string, std::less<>> names_;
  float masterVolume_ = 1.0f;
};

}  // namespace jg
