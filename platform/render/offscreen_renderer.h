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

 private:
  struct Parts {
    SdlSurfacePtr surface;
    SdlRendererPtr device;
  };
  static Parts BuildParts(int width, int height);
  OffscreenRenderer(Parts parts, std::string fontPath);

  SdlSurfacePtr surface_;
};

}  // namespace jg
