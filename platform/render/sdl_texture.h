#pragma once
// SdlTexture: a texture of one SDL renderer. SDL frees every texture of a renderer when the renderer
// goes, so a texture that outlives it (a sprite keeps its texture) must not free its handle again: it
// watches the renderer's lifetime flag.

#include <SDL.h>

#include <memory>

#include "platform/core/lifetime.h"
#include "platform/render/renderer.h"

namespace jg {

class SdlTexture final : public Texture {
 public:
  // Takes ownership of the handle, which may be null (an image SDL could not take draws as nothing).
  SdlTexture(SDL_Texture* handle, int width, int height, LifetimeToken device)
      : handle_(handle, DeviceBoundDeleter{device}), width_(width), height_(height), device_(std::move(device)) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  // Null once the renderer that made it is gone.
  SDL_Texture* Handle() const { return device_->alive ? handle_.get() : nullptr; }
  bool BelongsTo(const LifetimeToken& device) const { return device_ == device; }

 private:
  struct DeviceBoundDeleter {
    LifetimeToken device;
    void operator()(SDL_Texture* texture) const {
      if (device && device->alive) {
        SDL_DestroyTexture(texture);
      }
    }
  };

  std::unique_ptr<SDL_Texture, DeviceBoundDeleter> handle_;
  int width_;
  int height_;
  LifetimeToken device_;
};

}  // namespace jg
