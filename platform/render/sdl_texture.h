#pragma once
// SdlTexture: a texture of one SDL renderer. SDL frees every texture of a renderer when the renderer
// goes, so a texture that outlives it (a sprite keeps its texture) must not free its handle again: it
// watches the renderer's lifetime flag.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/render/pixel_blend.h"
#include "platform/render/renderer.h"

namespace jg {

class SdlTexture final : public Texture, public std::enable_shared_from_this<SdlTexture> {
 public:
  // Takes ownership of the handle, which may be null (an image SDL could not take draws as nothing).
  SdlTexture(SDL_Texture* handle, int width, int height, LifetimeToken device, bool opaque = false)
      : handle_(handle, DeviceBoundDeleter{device}),
        width_(width),
        height_(height),
        opaque_(opaque),
        device_(std::move(device)) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  // Null once the renderer that made it is gone.
  SDL_Texture* Handle() const { return device_->alive ? handle_.get() : nullptr; }
  bool BelongsTo(const LifetimeToken& device) const { return device_ == device; }
  // Every pixel fully opaque: drawn at full alpha, it can be copied without blending.
  bool Opaque() const { return opaque_; }

  // A small opaque picture keeps its pixels (ARGB8888) so that a tinted copy can be made of it:
  // software renderers tint every pixel they draw very slowly, and such pictures are usually
  // stretched over much of the screen (a sky).
  void KeepPixelsForTinting(std::vector<std::uint8_t> argb) { pixels_ = std::move(argb); }
  bool CanTint() const { return !pixels_.empty(); }
  // Where each row of the picture shows, worked out from its pixels the first time they are asked
  // for (a picture's own pixels never change).
  const PictureRuns& RunsOf(const std::uint32_t* pixels, int pitchPixels) const {
    if (runs_.rowStarts.size() != static_cast<std::size_t>(height_) + 1) {
      runs_ = FindPictureRuns(pixels, width_, height_, pitchPixels);
    }
    return runs_;
  }

  // The pixels of one of its handles (its own or its tinted copy) as a streaming ARGB8888 texture
  // of the software renderer holds them, asked of SDL once: such a texture keeps its pixels where
  // they are for as long as it lives. Null pixels where the handle is no such texture.
  struct StreamedPixels {
    SDL_Texture* handle = nullptr;
    const std::uint32_t* pixels = nullptr;
    int pitch = 0;  // in bytes
    int width = 0;
    int height = 0;
  };
  const StreamedPixels& StreamedPixelsOf(SDL_Texture* handle) const {
    StreamedPixels& known = handle == handle_.get() ? ownPixels_ : tintedPixels_;
    if (known.handle != handle) {
      known = Stream(handle);
    }
    return known;
  }

  // Whether the tinted copy is made and shows this colour.
  bool TintedFor(SDL_Color color) const {
    return tinted_ && color.r == tintedFor_.r && color.g == tintedFor_.g && color.b == tintedFor_.b;
  }
  // The picture multiplied by the colour, remade only when the colour changes; null if SDL fails.
  SDL_Texture* Tinted(SDL_Renderer* device, SDL_Color color) {
    if (!device_->alive) {
      return nullptr;
    }
    if (!tinted_) {
      tinted_.reset(SDL_CreateTexture(device, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_));
      tinted_.get_deleter().device = device_;
      if (!tinted_) {
        return nullptr;
      }
      SDL_SetTextureBlendMode(tinted_.get(), SDL_BLENDMODE_NONE);
      SDL_GetTextureScaleMode(handle_.get(), &scaleMode_);
      SDL_SetTextureScaleMode(tinted_.get(), scaleMode_);
    } else if (color.r == tintedFor_.r && color.g == tintedFor_.g && color.b == tintedFor_.b) {
      return tinted_.get();
    }
    tintedFor_ = color;
    scratch_.resize(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
      // ARGB8888 in memory on a little-endian machine: blue, green, red, alpha.
      scratch_[i] = static_cast<std::uint8_t>(pixels_[i] * color.b / 255);
      scratch_[i + 1] = static_cast<std::uint8_t>(pixels_[i + 1] * color.g / 255);
      scratch_[i + 2] = static_cast<std::uint8_t>(pixels_[i + 2] * color.r / 255);
      scratch_[i + 3] = pixels_[i + 3];
    }
    SDL_UpdateTexture(tinted_.get(), nullptr, scratch_.data(), width_ * 4);
    return tinted_.get();
  }

 private:
  struct DeviceBoundDeleter {
    LifetimeToken device;
    void operator()(SDL_Texture* texture) const {
      if (device && device->alive) {
        SDL_DestroyTexture(texture);
      }
    }
  };

  static StreamedPixels Stream(SDL_Texture* handle) {
    StreamedPixels streamed{handle};
    Uint32 format = 0;
    int access = 0;
    void* pixels = nullptr;
    if (SDL_QueryTexture(handle, &format, &access, &streamed.width, &streamed.height) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING ||
        SDL_LockTexture(handle, nullptr, &pixels, &streamed.pitch) != 0) {
      return {handle};
    }
    SDL_UnlockTexture(handle);
    streamed.pixels = static_cast<const std::uint32_t*>(pixels);
    return streamed;
  }

  std::unique_ptr<SDL_Texture, DeviceBoundDeleter> handle_;
  std::unique_ptr<SDL_Texture, DeviceBoundDeleter> tinted_{nullptr, DeviceBoundDeleter{}};
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> scratch_;
  mutable PictureRuns runs_;
  mutable StreamedPixels ownPixels_;
  mutable StreamedPixels tintedPixels_;
  SDL_Color tintedFor_{255, 255, 255, 255};
  SDL_ScaleMode scaleMode_ = SDL_ScaleModeNearest;
  int width_;
  int height_;
  bool opaque_;
  LifetimeToken device_;
};

}  // namespace jg
