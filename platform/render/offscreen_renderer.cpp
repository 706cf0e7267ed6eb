#include "platform/render/offscreen_renderer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/render/pixel_blend.h"
#include "platform/render/pixel_stretch.h"

namespace jg {

OffscreenRenderer::Parts OffscreenRenderer::BuildParts(int width, int height) {
  Parts parts;
  // ARGB8888 is the layout SDL's blitters have fast paths for (tinted and blended copies included);
  // into RGBA32 every tinted draw took the slow generic blitter.
  parts.surface.reset(
      SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888));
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
OffscreenRenderer::~OffscreenRenderer() {
  held_.clear();
  kept_.clear();
  DestroyDevice();
}

bool OffscreenRenderer::Capture(Image& out) {
  LandHeldCopies();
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
  const SDL_Rect whole = WholeSurface();
  SDL_Rect clip;
  if (!ClipRect(clip)) {
    return whole;
  }
  SDL_Rect area{0, 0, 0, 0};
  SDL_IntersectRect(&whole, &clip, &area);
  return area;
}

// A picture stretched over a part of the surface, SDL takes in two ways: one that crosses
// the surface's edge it stretches whole into a picture of its own and copies that as it would an
// unstretched one, clip and all; one inside the surface it stretches straight onto it, cutting it to
// the clip in its own way, which only a picture inside the clip is spared.
bool OffscreenRenderer::StretchLikeSdl(const SDL_Rect& placed, const SDL_Rect& area) const {
  if (placed.w <= 0 || placed.h <= 0) {
    return false;
  }
  return !Inside(placed, WholeSurface()) || Inside(placed, area);
}

bool OffscreenRenderer::Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect OffscreenRenderer::WholeSurface() const { return {0, 0, surface_->w, surface_->h}; }

// SDL would place the copy at the rectangle's corner and size cut to whole pixels, clip it, and copy
// the rows or blend them with BlendPixelsOver's arithmetic. Anything else is left to SDL.
bool OffscreenRenderer::CopyUnturned(const SdlTexture& texture, SDL_Texture* handle, SDL_BlendMode blend,
                                     const SDL_FRect& rect) {
  if (!directCopies_ || SDL_GetRenderTarget(Device()) != nullptr ||
      (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND)) {
    return false;
  }
  // A streaming texture of the software renderer is its surface: the pixels stay where they are for
  // as long as the texture lives, which the held copies see to.
  const SdlTexture::StreamedPixels& streamed = texture.StreamedPixelsOf(handle);
  if (streamed.pixels == nullptr) {
    return false;
  }
  const int width = streamed.width;
  const int height = streamed.height;
  const SDL_Rect placed{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
                        static_cast<int>(rect.h)};
  const bool stretched = placed.w != width || placed.h != height;
  const SDL_Rect area = DrawableArea();
  if (stretched && !StretchLikeSdl(placed, area)) {
    return false;
  }
  SDL_Rect drawn;
  if (!SDL_IntersectRect(&placed, &area, &drawn)) {
    return true;  // nothing of it shows
  }
  SDL_RenderFlush(Device());  // what SDL was asked to draw before this copy lands first
  if (held_.empty() && !clearHeld_) {
    heldTop_ = drawn.y;
    heldBottom_ = drawn.y + drawn.h;
  }
  heldTop_ = std::min(heldTop_, drawn.y);
  heldBottom_ = std::max(heldBottom_, drawn.y + drawn.h);
  const PictureRuns* runs = nullptr;
  if (blend == SDL_BLENDMODE_BLEND && !stretched) {
    runs = &texture.RunsOf(streamed.pixels, streamed.pitch / 4);
  }
  KeepUntilLanded(texture);
  held_.push_back({reinterpret_cast<const std::uint8_t*>(streamed.pixels), streamed.pitch, drawn.x - placed.x,
                   drawn.y - placed.y, drawn, runs, width, height, stretched ? placed.w : 0, stretched ? placed.h : 0,
                   blend == SDL_BLENDMODE_BLEND, !Inside(placed, WholeSurface())});
  ++directCopiesMade_;
  return true;
}

// Each texture is kept once, however many copies of it are held: pictures drawn many times over are
// usually drawn in turns, so the last few kept are looked at.
void OffscreenRenderer::KeepUntilLanded(const SdlTexture& texture) {
  constexpr std::size_t kLookedAt = 8;
  const std::size_t from = kept_.size() > kLookedAt ? kept_.size() - kLookedAt : 0;
  for (std::size_t at = kept_.size(); at-- > from;) {
    if (kept_[at].get() == &texture) return;
  }
  kept_.push_back(texture.shared_from_this());
}

void OffscreenRenderer::ClearTarget(Color clear) {
  if (!directCopies_ || SDL_GetRenderTarget(Device()) != nullptr) {
    SdlRenderer::ClearTarget(clear);
    return;
  }
  LandHeldCopies();
  SDL_RenderFlush(Device());
  // SDL's clear fills the whole surface, whatever the clip, with the colour mapped to its format.
  const SDL_Color color = SdlColorOf(clear);
  heldClear_ = SDL_MapRGBA(surface_->format, color.r, color.g, color.b, color.a);
  clearHeld_ = true;
  heldTop_ = 0;
  heldBottom_ = surface_->h;
}

void OffscreenRenderer::LandHeldCopies() {
  if (held_.empty() && !clearHeld_) {
    return;
  }
  SortIntoBands();
  for (int band = 0; band + 1 < static_cast<int>(bandStarts_.size()); ++band) {
    const int top = heldTop_ + band * kBandRows;
    const int bottom = std::min(top + kBandRows, heldBottom_);
    if (clearHeld_) {
      FillClear(band, top, bottom);
    }
    for (int at = bandStarts_[band]; at < bandStarts_[band + 1]; ++at) {
      const HeldCopy& copy = held_[bandCopies_[at]];
      LayRows(copy, std::max(top, copy.drawn.y), std::min(bottom, copy.drawn.y + copy.drawn.h));
    }
  }
  held_.clear();
  kept_.clear();  // and with them the textures they kept
  clearHeld_ = false;
}

// The held clear over rows [top, bottom), but for the pixels that a copy made without blending
// replaces (a sky over the whole screen leaves nothing of it).
void OffscreenRenderer::FillClear(int band, int top, int bottom) {
  SDL_Surface& surface = *surface_;
  const auto rowAt = [&surface](int row) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                            static_cast<std::ptrdiff_t>(row) * surface.pitch);
  };
  bool covered = false;
  for (int at = bandStarts_[band]; at < bandStarts_[band + 1]; ++at) {
    const HeldCopy& copy = held_[bandCopies_[at]];
    if (copy.blend) continue;
    if (copy.drawn.x == 0 && copy.drawn.w == surface.w && copy.drawn.y <= top &&
        copy.drawn.y + copy.drawn.h >= bottom) {
      return;  // the whole band
    }
    if (!covered) clearCovered_.Reset(bottom - top, surface.w);
    covered = true;
    for (int row = std::max(top, copy.drawn.y); row < std::min(bottom, copy.drawn.y + copy.drawn.h); ++row) {
      clearCovered_.Cover(row - top, copy.drawn.x, copy.drawn.x + copy.drawn.w);
    }
  }
  if (!covered) {
    FillRows(rowAt(top), surface.pitch / 4, bottom - top, surface.w, heldClear_);
    return;
  }
  for (int row = top; row < bottom; ++row) {
    std::uint32_t* pixels = rowAt(row);
    clearCovered_.ForEachUncovered(row - top, 0, surface.w,
                                   [&](int from, int to) { FillRows(pixels + from, 0, 1, to - from, heldClear_); });
  }
}

// Lists, band by band, the held copies that reach into it, in the order they were drawn: a band
// then visits only its own copies.
void OffscreenRenderer::SortIntoBands() {
  const int bands = (heldBottom_ - heldTop_ + kBandRows - 1) / kBandRows;
  bandStarts_.assign(static_cast<std::size_t>(std::max(bands, 0)) + 1, 0);
  const auto bandsOf = [this](const HeldCopy& copy) {
    return std::pair{(copy.drawn.y - heldTop_) / kBandRows, (copy.drawn.y + copy.drawn.h - 1 - heldTop_) / kBandRows};
  };
  for (const HeldCopy& copy : held_) {
    const auto [first, last] = bandsOf(copy);
    for (int band = first; band <= last; ++band) ++bandStarts_[static_cast<std::size_t>(band) + 1];
  }
  for (std::size_t band = 1; band < bandStarts_.size(); ++band) bandStarts_[band] += bandStarts_[band - 1];
  bandCopies_.resize(static_cast<std::size_t>(bandStarts_.back()));
  bandFilled_.assign(bandStarts_.begin(), bandStarts_.end() - 1);
  for (std::size_t index = 0; index < held_.size(); ++index) {
    const auto [first, last] = bandsOf(held_[index]);
    for (int band = first; band <= last; ++band) {
      bandCopies_[static_cast<std::size_t>(bandFilled_[static_cast<std::size_t>(band)]++)] = index;
    }
  }
}

void OffscreenRenderer::LayRows(const HeldCopy& copy, int firstRow, int endRow) {
  if (firstRow >= endRow) {
    return;
  }
  SDL_Surface& surface = *surface_;
  const int skipped = firstRow - copy.drawn.y;
  const auto* source = reinterpret_cast<const std::uint32_t*>(
      copy.pixels + static_cast<std::ptrdiff_t>(copy.sourceY + skipped) * copy.pitch);
  auto* target = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                                  static_cast<std::ptrdiff_t>(firstRow) * surface.pitch) +
                 copy.drawn.x;
  const int rows = endRow - firstRow;
  if (copy.shownWidth != 0) {
    const StretchedPart part{reinterpret_cast<const std::uint32_t*>(copy.pixels),
                             copy.pitch / 4,
                             copy.width,
                             copy.height,
                             copy.shownWidth,
                             copy.shownHeight,
                             copy.sourceX,
                             copy.sourceY + skipped,
                             copy.drawn.w,
                             rows};
    if (copy.blend) {
      BlendStretched(part, target, surface.pitch / 4, stretchScratch_, copy.crossesEdge);
    } else {
      CopyStretched(part, target, surface.pitch / 4, stretchScratch_);
    }
  } else if (copy.runs != nullptr) {
    LayRowsOver(source + copy.sourceX, copy.pitch / 4, target, surface.pitch / 4, rows, copy.sourceX,
                copy.sourceX + copy.drawn.w, *copy.runs, copy.sourceY + skipped);
  } else {
    CopyRows(source + copy.sourceX, copy.pitch / 4, target, surface.pitch / 4, rows, copy.drawn.w);
  }
}

}  // namespace jg
