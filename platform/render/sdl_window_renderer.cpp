#include "platform/render/sdl_window_renderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/log.h"

namespace jg {
namespace {

SdlRendererPtr MakeAcceleratedDevice(SDL_Window* window, bool vsync) {
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (vsync) {
    flags |= SDL_RENDERER_PRESENTVSYNC;
  }
  return SdlRendererPtr(SDL_CreateRenderer(window, -1, flags));
}

struct WindowFrame {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// What the window manager adds around the window; nothing where it will not say (no manager at all,
// or one that does not tell before the window is shown).
WindowFrame FrameOf(SDL_Window* window) {
  WindowFrame frame;
  if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) {
    return {};
  }
  return frame;
}

struct WindowPlace {
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  int width = 0;
  int height = 0;
};

// Where the window goes: inside the usable area of the display (without task bars and, once it is
// known, the window's own frame), keeping the aspect asked for.
WindowPlace PlaceOnDisplay(int display, const SdlWindowOptions& options, const WindowFrame& frame) {
  WindowPlace place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    return place;  // nothing known about the display: the size asked for stands
  }
  const int roomWidth = usable.w - frame.left - frame.right;
  const int roomHeight = usable.h - frame.top - frame.bottom;
  const PixelRect largest = Letterbox(roomWidth, roomHeight, options.width, options.height);
  const bool fits = options.width <= largest.width && options.height <= largest.height;
  if (options.fillDisplay || !fits) {
    place.width = largest.width;
    place.height = largest.height;
  }
  place.x = usable.x + frame.left + (roomWidth - place.width) / 2;
  place.y = usable.y + frame.top + (roomHeight - place.height) / 2;
  return place;
}

// The frame is known only once the window is up; a frame that pushes it past the usable area makes
// it smaller still.
void RefitWithItsFrame(SDL_Window* window, const SdlWindowOptions& options, const WindowPlace& opened) {
  const WindowFrame frame = FrameOf(window);
  if (frame.top + frame.bottom + frame.left + frame.right == 0) {
    return;
  }
  const WindowPlace place = PlaceOnDisplay(std::max(SDL_GetWindowDisplayIndex(window), 0), options, frame);
  if (place.width != opened.width || place.height != opened.height) {
    SDL_SetWindowSize(window, place.width, place.height);
  }
  SDL_SetWindowPosition(window, place.x, place.y);
}

}  // namespace

SdlWindowRenderer::Parts SdlWindowRenderer::BuildParts(const SdlWindowOptions& options) {
  Parts parts;
#ifdef SDL_HINT_WINDOWS_DPI_AWARENESS
  // Windows would otherwise draw the window small and blow it up, blurred, on high-DPI screens.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
#endif
  parts.video = std::make_unique<SdlVideoSession>();
  Uint32 windowFlags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  if (options.resizable) {
    windowFlags |= SDL_WINDOW_RESIZABLE;
  }
  const WindowPlace place = PlaceOnDisplay(0, options, {});
  parts.window.reset(SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, windowFlags));
  if (!parts.window) {
    throw std::runtime_error(std::string("Window not made: ") + SDL_GetError());
  }
  RefitWithItsFrame(parts.window.get(), options, place);
  parts.device = MakeAcceleratedDevice(parts.window.get(), options.vsync);
  if (!parts.device) {
    Log::Info(std::string("No hardware renderer (") + SDL_GetError() + "); drawing in software");
    parts.device.reset(SDL_CreateRenderer(parts.window.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!parts.device) {
    throw std::runtime_error(std::string("Renderer not made: ") + SDL_GetError());
  }
  return parts;
}

SdlWindowRenderer::SdlWindowRenderer(const SdlWindowOptions& options)
    : SdlWindowRenderer(BuildParts(options), options) {}

SdlWindowRenderer::SdlWindowRenderer(Parts parts, const SdlWindowOptions& options)
    : SdlRenderer(std::move(parts.device), options.fontPath, SDL_ScaleModeLinear),
      aspectWidth_(options.width),
      aspectHeight_(options.height),
      video_(std::move(parts.video)),
      window_(std::move(parts.window)) {}

PixelRect SdlWindowRenderer::Picture() const {
  return Letterbox(SdlRenderer::Width(), SdlRenderer::Height(), aspectWidth_, aspectHeight_);
}

void SdlWindowRenderer::ClearTarget(Color clear) {
  if (SDL_GetRenderTarget(Device()) != nullptr) {
    SdlRenderer::ClearTarget(clear);
    return;
  }
  // The viewport puts the picture where the letterbox leaves it; everything drawn, clipped and read
  // back on the window is relative to it.
  SDL_RenderSetViewport(Device(), nullptr);
  SDL_SetRenderDrawColor(Device(), 0, 0, 0, 255);
  SDL_RenderClear(Device());
  const PixelRect picture = Picture();
  const SDL_Rect area{picture.x, picture.y, picture.width, picture.height};
  SDL_RenderSetViewport(Device(), &area);
  SdlRenderer::FillRect({0.0f, 0.0f, static_cast<float>(picture.width), static_cast<float>(picture.height)}, clear);
}

bool SdlWindowRenderer::IsAccelerated() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(Device(), &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

// The renderer draws into the window, so it must go first.
SdlWindowRenderer::~SdlWindowRenderer() { DestroyDevice(); }

}  // namespace jg
