#pragma once
// Sound: one named sound of the game, as the scene lists it for the sound player.

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/ref.h"

namespace jg {

class AudioSource;

struct Sound {
  std::string name;
  float Volume = 1.0f;
  bool Loop = false;
  std::shared_ptr<const AudioClip> Clip;
  Ref<AudioSource> Source;  // made on the sound player's first frame
};

}  // namespace jg
