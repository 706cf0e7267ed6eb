/*
 * Chooses the audio backend and makes sure there is one: a null pointer given to the constructor
 * is replaced by the silent backend, so Backend() can return a reference without a check.
 */
#include "platform/audio/audio_system.h"

#include <string>

#include "platform/audio/sdl_mixer_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/log.h"

namespace jg {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) {
    backend_ = std::make_unique<SilentAudioBackend>();
  }
}

std::unique_ptr<AudioBackend> AudioSystem::OpenBackend(bool headless) {
  if (headless) {
    return std::make_unique<SilentAudioBackend>();
  }
  try {
    // Only AudioDeviceError falls back to silence; other exceptions go on to the caller.
    return std::make_unique<SdlMixerBackend>();
  } catch (const AudioDeviceError& error) {
    Log::Warning(std::string("No audio device (") + error.what() + "); sound is off");
    return std::make_unique<SilentAudioBackend>();
  }
}

}  // namespace jg
