/*
 * Moves pictures between tightly packed RGBA bytes in memory and PNG files, with an SDL surface as
 * the go-between in both directions. Each failure is logged with its path and returned to the
 * caller, never thrown on purpose.
 */
#include "platform/render/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/core/log.h"
#include "platform/render/sdl_handles.h"

namespace jg {

bool WritePng(const Image& image, const std::string& path) {
  // The surface borrows these bytes without copying, so a short buffer would be read past its end:
  // 2 by 3 pixels need 24 bytes. A longer one passes, its tail ignored.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    Log::Error("PNG " + path + " not written: the image is empty");
    return false;
  }
  // SDL only reads through the surface here; the cast is for its C signature.
  const SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()),
                                                                 image.width, image.height, 32, image.width * 4,
                                                                 SDL_PIXELFORMAT_RGBA32));
  // IMG_GetError is SDL_GetError under another name, so one message serves both failures.
  if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    Log::Error("PNG " + path + " not written: " + IMG_GetError());
    return false;
  }
  return true;
}

std::optional<Image> ReadPng(const std::string& path) {
  const SdlSurfacePtr loaded(IMG_Load(path.c_str()));
  if (!loaded) {
    Log::Error("PNG " + path + " not read: " + IMG_GetError());
    return std::nullopt;
  }
  const SdlSurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    Log::Error("PNG " + path + " not converted: " + SDL_GetError());
    return std::nullopt;
  }
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  image.rgba.resize(rowBytes * static_cast<std::size_t>(image.height));
  const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int row = 0; row < image.height; ++row) {
    // SDL may pad rows, making pitch larger than rowBytes, so a single copy of the whole block
    // could skew the picture.
    std::memcpy(image.rgba.data() + rowBytes * static_cast<std::size_t>(row),
                source + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(row), rowBytes);
  }
  return image;
}

}  // namespace jg
