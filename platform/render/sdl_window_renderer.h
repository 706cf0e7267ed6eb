#pragma once
// SdlWindowRenderer: the game's window. A hardware renderer where the machine has one (vsync on
// request), SDL's software renderer onto the window otherwise.
//
// The picture keeps the aspect of the size asked for: in a window of another shape it is the largest
// rectangle of that aspect, centred, with black bars beside or above it. Its size (Width, Height) is
// in drawable pixels, which are more than the window's points on high-density displays, so the game
// draws at the display's own resolution and stays sharp.

#include <memory>
#include <string>

#include "platform/core/letterbox.h"
#include "platform/render/font_cache.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sdl_video_session.h"

namespace jg {

struct SdlWindowOptions {
  std::string title = "Jellyglide";
  int width = 540;  // portrait: half of the 1080x1920 the game is laid out for; also the aspect
  int height = 960;
  // True: the window opens as large as the display's usable area (without task bars and the window's
  // own frame) allows. False: at width x height, made smaller only when that does not fit.
  bool fillDisplay = false;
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

  // The picture's size in drawable pixels.
  int Width() const override { return Picture().width; }
  int Height() const override { return Picture().height; }
  // Where the picture lies in the drawable, in pixels from its top-left.
  PixelRect Picture() const;

 private:
  struct Parts {
    std::unique_ptr<SdlVideoSession> video;
    SdlWindowPtr window;
    SdlRendererPtr device;
  };
  static Parts BuildParts(const SdlWindowOptions& options);
  SdlWindowRenderer(Parts parts, const SdlWindowOptions& options);

  // The bars go black and the picture takes the clear colour.
  void ClearTarget(Color clear) override;

  int aspectWidth_;
  int aspectHeight_;

  std::unique_ptr<SdlVideoSession> video_;  // first in, last out: the window needs video running
  SdlWindowPtr window_;
};

}  // namespace jg
