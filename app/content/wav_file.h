#pragma once
// WAV export, so a developer can listen to a synthesised clip in any audio player.

#include <filesystem>

#include "platform/audio/audio_clip.h"

namespace jg {

// Writes the clip as a 16-bit PCM mono WAV at AudioClip::kSampleRate, replacing any file there.
// False when the file cannot be written completely.
bool WriteWav(const AudioClip& clip, const std::filesystem::path& file);

}  // namespace jg
