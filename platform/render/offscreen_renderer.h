#pragma once
// OffscreenRenderer: SDL's software renderer drawing onto an RGBA surface in memory. It needs no video
// subsystem, so headless runs use it for screenshots and tests use it to look at pixels.

#include <string>

#include "platform/render/font_cache.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/sdl_renderer.h"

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
  bool CopyUnturned(SDL_Texture* handle, SDL_BlendMode blend, const SDL_FRect& rect) override;

 private:
  struct Parts {
    SdlSurfacePtr surface;
    SdlRendererPtr device;
  };
  static Parts BuildParts(int width, int height);
  OffscreenRenderer(Parts parts, std::string fontPath);

  // The part of the surface that drawing may reach now.
  SDL_Rect DrawableArea() const;

  SdlSurfacePtr surface_;
  bool directCopies_ = true;
  int directCopiesMade_ = 0;
};

}  // namespace jg
