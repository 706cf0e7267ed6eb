#pragma once
// OffscreenRenderer: SDL's software renderer drawing onto an RGBA surface in memory. It needs no video
// subsystem, so headless runs use it for screenshots and tests use it to look at pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/cover_mask.h"
#include "platform/render/font_cache.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/pixel_stretch.h"
#include "platform/render/sdl_texture.h"

namespace jg {

class OffscreenRenderer final : public SdlRenderer {
 public:
  // Throws std::runtime_error when SDL cannot make the surface or the renderer.
  OffscreenRenderer(int width, int height, std::string fontPath = kDejaVuSansPath);
  ~OffscreenRenderer() override;

  // Reads the surface itself: exact at any point after the frame's last draw, also after EndFrame.
  bool Capture(Image& out) override;

  // Unturned, untinted pictures are laid onto the surface here, a few pixels at a time, with SDL's
  // own arithmetic; off, SDL draws them one pixel at a time. The two give the same pixels.
  void SetDirectCopies(bool direct) { directCopies_ = direct; }
  int DirectCopiesMade() const { return directCopiesMade_; }

 protected:
  SDL_TextureAccess PictureAccess() const override { return SDL_TEXTUREACCESS_STREAMING; }
  bool CopyUnturned(const SdlTexture& texture, SDL_Texture* handle, SDL_BlendMode blend,
                    const SDL_FRect& rect) override;
  void LandHeldCopies() override;
  // The clear of the surface is held too, and laid band by band before the copies over it.
  void ClearTarget(Color clear) override;

 private:
  // A copy waiting to be laid: where its rows come from and go; its texture is kept in kept_.
  struct HeldCopy {
    const std::uint8_t* pixels;
    int pitch;
    int sourceX;
    int sourceY;
    SDL_Rect drawn;
    const PictureRuns* runs;  // the texture's; null: copied as it is
    int width;
    int height;
    // Stretched to this size (nearest pixel), or 0 x 0 at its own size.
    int shownWidth;
    int shownHeight;
    bool blend;
    bool crossesEdge;  // of the surface: SDL stretches it apart first
  };

  struct Parts {
    SdlSurfacePtr surface;
    SdlRendererPtr device;
  };
  static Parts BuildParts(int width, int height);
  OffscreenRenderer(Parts parts, std::string fontPath);

  // The part of the surface that drawing may reach now.
  SDL_Rect DrawableArea() const;
  SDL_Rect WholeSurface() const;
  bool StretchLikeSdl(const SDL_Rect& placed, const SDL_Rect& area) const;
  static bool Inside(const SDL_Rect& inner, const SDL_Rect& outer);

  void KeepUntilLanded(const SdlTexture& texture);
  void SortIntoBands();
  void FillClear(int band, int top, int bottom);
  void LayRows(const HeldCopy& copy, int firstRow, int endRow);

  static constexpr int kBandRows = 64;

  SdlSurfacePtr surface_;
  // Held copies are laid band by band, each band of the surface small enough to stay in the cache
  // while every copy that covers it is laid; each pixel still sees its copies in the order drawn.
  std::vector<HeldCopy> held_;
  std::vector<std::shared_ptr<const SdlTexture>> kept_;  // alive until the copies of them are laid
  std::vector<int> bandStarts_;          // band b's copies are bandCopies_[bandStarts_[b], bandStarts_[b + 1])
  std::vector<std::size_t> bandCopies_;  // indices into held_
  std::vector<int> bandFilled_;
  CoverMask clearCovered_;  // where copies without blending replace the held clear
  int heldTop_ = 0;
  int heldBottom_ = 0;
  StretchScratch stretchScratch_;  // reused by every stretched copy
  bool clearHeld_ = false;
  std::uint32_t heldClear_ = 0;
  bool directCopies_ = true;
  int directCopiesMade_ = 0;
};

}  // namespace jg
