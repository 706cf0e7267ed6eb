#include "platform/render/offscreen_renderer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/render/pixel_blend.h"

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

SDL_Rect OffscreenRenderer::DrawableArea() const {
  const SDL_Rect whole{0, 0, surface_->w, surface_->h};
  SDL_Rect clip;
  if (!ClipRect(clip)) {
    return whole;
  }
  SDL_Rect area{0, 0, 0, 0};
  SDL_IntersectRect(&whole, &clip, &area);
  return area;
}

// SDL would place the copy at the rectangle's corner and size cut to whole pixels, clip it, and copy
// the rows or blend them with BlendPixelsOver's arithmetic. Anything else is left to SDL.
bool OffscreenRenderer::CopyUnturned(SDL_Texture* handle, SDL_BlendMode blend, const SDL_FRect& rect) {
  if (!directCopies_ || SDL_GetRenderTarget(Device()) != nullptr ||
      (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND)) {
    return false;
  }
  Uint32 format = 0;
  int access = 0;
  int width = 0;
  int height = 0;
  if (SDL_QueryTexture(handle, &format, &access, &width, &height) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
      access != SDL_TEXTUREACCESS_STREAMING || static_cast<int>(rect.w) != width ||
      static_cast<int>(rect.h) != height) {
    return false;
  }
  const SDL_Rect placed{static_cast<int>(rect.x), static_cast<int>(rect.y), width, height};
  const SDL_Rect area = DrawableArea();
  SDL_Rect drawn;
  if (!SDL_IntersectRect(&placed, &area, &drawn)) {
    return true;  // nothing of it shows
  }
  void* pixels = nullptr;
  int pitch = 0;
  SDL_RenderFlush(Device());  // what was asked for before this copy lands first
  if (SDL_LockTexture(handle, nullptr, &pixels, &pitch) != 0) {
    return false;
  }
  SDL_Surface& surface = *surface_;
  const auto* sourceRows = static_cast<const std::uint8_t*>(pixels);
  auto* targetRows = static_cast<std::uint8_t*>(surface.pixels);
  for (int row = 0; row < drawn.h; ++row) {
    const auto* source = reinterpret_cast<const std::uint32_t*>(
                             sourceRows + static_cast<std::ptrdiff_t>(drawn.y - placed.y + row) * pitch) +
                         (drawn.x - placed.x);
    auto* target = reinterpret_cast<std::uint32_t*>(
                       targetRows + static_cast<std::ptrdiff_t>(drawn.y + row) * surface.pitch) +
                   drawn.x;
    if (blend == SDL_BLENDMODE_NONE) {
      std::memcpy(target, source, static_cast<std::size_t>(drawn.w) * 4);
    } else {
      BlendPixelsOver(source, target, drawn.w);
    }
  }
  SDL_UnlockTexture(handle);
  ++directCopiesMade_;
  return true;
}

}  // namespace jg
