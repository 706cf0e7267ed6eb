#include "platform/render/offscreen_renderer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace jg {

OffscreenRenderer::Parts OffscreenRenderer::BuildParts(int width, int height) {
  Parts parts;
  // ARGB8888 is the layout SDL's blitters have fast paths for (tinted and blended copies included);
  // into RGBA32 every tinted draw took the slow generic blitter.
  parts.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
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
  const bool converted = SDL_ConvertPixels(surface.w, surface.h, surface.format->format, surface.pixels, surface.pitch,
                                           SDL_PIXELFORMAT_RGBA32, out.rgba.data(), static_cast<int>(rowBytes)) == 0;
  if (SDL_MUSTLOCK(&surface)) {
    SDL_UnlockSurface(&surface);
  }
  return converted;
}

}  // namespace jg
