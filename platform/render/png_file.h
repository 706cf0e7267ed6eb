#pragma once
// PNG files of engine images: screenshots out, reference pictures back in for tests.

#include <optional>
#include <string>

#include "platform/render/renderer.h"

namespace jg {

// False (and logged) when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);
// Any picture SDL2_image reads, converted to RGBA; nothing (logged) when it cannot be read.
std::optional<Image> ReadPng(const std::string& path);

}  // namespace jg
