#include "platform/render/sdl_window_renderer.h"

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

}  // namespace

SdlWindowRenderer::Parts SdlWindowRenderer::BuildParts(const SdlWindowOptions& options) {
  Parts parts;
  parts.video = std::make_unique<SdlVideoSession>();
  Uint32 windowFlags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  if (options.resizable) {
    windowFlags |= SDL_WINDOW_RESIZABLE;
  }
  parts.window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, windowFlags));
  if (!parts.window) {
    throw std::runtime_error(std::string("Window not made: ") + SDL_GetError());
  }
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

SdlWindowRenderer::SdlWindowRenderer(const SdlWindowOptions& options) : SdlWindowRenderer(BuildParts(options), options) {}

SdlWindowRenderer::SdlWindowRenderer(Parts parts, const SdlWindowOptions& options)
    : SdlRenderer(std::move(parts.device), options.fontPath, SDL_ScaleModeLinear),
      video_(std::move(parts.video)),
      window_(std::move(parts.window)) {}

bool SdlWindowRenderer::IsAccelerated() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(Device(), &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

// The renderer draws into the window, so it must go first.
SdlWindowRenderer::~SdlWindowRenderer() { DestroyDevice(); }

}  // namespace jg
