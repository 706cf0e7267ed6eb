#pragma once
// AudioSystem: holds the backend every audio source plays through. Normal play opens the sound
// device; headless runs, and machines where the device cannot be opened, play silently instead.

#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine_system.h"

namespace jg {

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);

  // The SDL mixer on the default device, or the silent backend when headless or when there is no
  // device (then with one warning saying why).
  static std::unique_ptr<AudioBackend> OpenBackend(bool headless);

  AudioBackend& Backend() const { return *backend_; }
  void SetMasterVolume(float volume) { backend_->SetMasterVolume(volume); }
  float MasterVolume() const { return backend_->MasterVolume(); }

 private:
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace jg
