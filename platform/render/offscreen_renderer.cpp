#include "platform/render/offscreen_renderer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace jg {

OffscreenRenderer::Parts OffscreenRenderer::BuildParts(int width, int height) {
  Parts parts;
  parts.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                     SDL_PIXELFORMAT_RGBA32));
  if (!parts.surface) {
    throw std::runtime_error(std::string("Offscreen surface not made: ") + SDL_GetError());
  }
  parts.device.reset(SDL_CreateSoftwareRenderer(parts.surface.get()));
  if (!parts.device) {
    throw std::runtime_error(std::string("Software renderer not made: ") + SDL_GetError());
  }
  return parts;
}

OffscreenRenderer::OffscreenRenderer(int width, int height, std::string fontPath)
    : OffscreenRenderer(BuildParts(width, height), std::move(fontPath)) {}

OffscreenRenderer::OffscreenRenderer(Parts parts, std::string fontPath)
    : SdlRenderer(std::move(parts.device), std::move(fontPath), SDL_ScaleModeNearest),
      surface_(std::move(parts.surface)) {}

// The renderer draws into the surface, so it must go first.
OffscreenRenderer::~OffscreenRenderer() { DestroyDevice(); }

bool OffscreenRenderer::Capture(Image& out) {
  SDL_RenderFlush(Device());
  SDL_Surface& surface = *surface_;
  out.width = surface.w;
  out.height = surface.h;
  const std::size_t rowBytes = static_cast<std::size_t>(surface.w) * 4;
  out.rgba.resize(rowBytes * static_cast<std::size_t>(surface.h));
  if (SDL_MUSTLOCK(&surface)) {
    SDL_LockSurface(&surface);
  }
  const auto* source = static_cast<const std::uint8_t*>(surface.pixels);
  for (int row = 0; row < surface.h; ++row) {
    std::memcpy(out.rgba.data() + rowBytes * static_cast<std::size_t>(row),
                source + static_cast<std::size_t>(surface.pitch) * static_cast<std::size_t>(row), rowBytes);
  }
  if (SDL_MUSTLOCK(&surface)) {
    SDL_UnlockSurface(&surface);
  }
  return true;
}

}  // namespace jg
