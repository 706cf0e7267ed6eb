#pragma once
// SdlWindowRenderer: the game's window. A hardware renderer where the machine has one (vsync on
// request), SDL's software renderer onto the window otherwise. The output size is the drawable size,
// which is larger than the window size on high-density displays.

#include <memory>
#include <string>

#include "platform/render/font_cache.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sdl_video_session.h"

namespace jg {

struct SdlWindowOptions {
  std::string title = "Jellyglide";
  int width = 540;  // portrait: half of the 1080x1920 the game is laid out for
  int height = 960;
  bool vsync = true;
  bool resizable = true;
  std::string fontPath = kDejaVuSansPath;
};

class SdlWindowRenderer final : public SdlRenderer {
 public:
  // Throws std::runtime_error when no window or renderer can be made.
  explicit SdlWindowRenderer(const SdlWindowOptions& options = {});
  ~SdlWindowRenderer() override;

  SDL_Window* Window() const { return window_.get(); }
  // False when SDL draws in software (no GPU, or SDL_RENDER_DRIVER=software).
  bool IsAccelerated() const;

 private:
  struct Parts {
    std::unique_ptr<SdlVideoSession> video;
    SdlWindowPtr window;
    SdlRendererPtr device;
  };
  static Parts BuildParts(const SdlWindowOptions& options);
  SdlWindowRenderer(Parts parts, const SdlWindowOptions& options);

  std::unique_ptr<SdlVideoSession> video_;  // first in, last out: the window needs video running
  SdlWindowPtr window_;
};

}  // namespace jg
