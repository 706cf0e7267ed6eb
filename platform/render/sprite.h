#pragma once
// Sprite: a picture made at start-up (the game draws its art in code) plus how it maps onto the world.
// The pixels live on the CPU so that headless runs know every sprite's size without a renderer; the
// texture is made the first time a renderer draws it.
//
// A picture shown at another size than its own is also kept at that size, once it has been asked for
// at that size three times in a row: a scaled copy looks better than a stretched texture, and a software
// renderer copies it pixel for pixel instead of scaling on every draw. Pictures whose size animates
// never settle and are stretched as before.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/vector.h"
#include "platform/render/renderer.h"

namespace jg {

class Sprite {
 public:
  // Scaled copies kept per renderer, the least recently used replaced first.
  static constexpr std::size_t kScaledCopies = 4;

  Sprite(std::shared_ptr<const Image> image, float pixelsPerUnit = 100.0f, Vector2 pivot = {0.5f, 0.5f})
      : image_(std::move(image)),
        width_(image_->width),
        height_(image_->height),
        pixelsPerUnit_(pixelsPerUnit),
        pivot_(pivot) {}

  // A picture of a known size whose pixels are made the first time they are needed: when it is first
  // drawn or its pixels are read. Until then it costs no painting, so a scene can hold pictures it
  // does not show yet, and a headless run sizes everything without painting at all. `paint` must
  // give an image of exactly that size.
  using Painter = std::function<Image()>;
  Sprite(int width, int height, Painter paint, float pixelsPerUnit = 100.0f, Vector2 pivot = {0.5f, 0.5f})
      : paint_(std::move(paint)), width_(width), height_(height), pixelsPerUnit_(pixelsPerUnit), pivot_(pivot) {}

  // Paints a lazily painted picture first.
  const Image& Pixels() const;
  // Whether the pixels exist yet.
  bool Painted() const { return image_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Where the object's position sits in the picture, as a fraction of width and height from the bottom-left.
  Vector2 Pivot() const { return pivot_; }
  // Size in world units at scale 1.
  Vector2 WorldSize() const {
    return {static_cast<float>(width_) / pixelsPerUnit_, static_cast<float>(height_) / pixelsPerUnit_};
  }

  // The texture on this renderer at the picture's own size, made on first use.
  const Texture& TextureFor(Renderer& renderer) const;

  // What to draw for this destination: a copy at the destination's whole-pixel size with the
  // destination snapped to whole pixels when there is one (or once it settles), else the picture's own
  // texture over the destination as given.
  struct Draw {
    const Texture* texture;
    ScreenRect destination;
  };
  Draw DrawFor(Renderer& renderer, const ScreenRect& destination) const;

  // How many scaled copies were made so far, for tests and benchmarks.
  int ScaledCopiesMade() const { return scaledCopiesMade_; }

 private:
  struct ScaledCopy {
    int width = 0;
    int height = 0;
    std::uint64_t lastUse = 0;
    std::shared_ptr<Texture> texture;
  };

  void ForgetOtherRenderers(Renderer& renderer) const;
  const Texture* ScaledTexture(Renderer& renderer, int width, int height) const;

  mutable std::shared_ptr<const Image> image_;
  mutable Painter paint_;  // until the first paint, for a lazily painted picture
  int width_;
  int height_;
  float pixelsPerUnit_;
  Vector2 pivot_;
  mutable std::shared_ptr<Texture> texture_;
  mutable std::uint64_t textureOwner_ = 0;  // the renderer's identity
  mutable std::array<ScaledCopy, kScaledCopies> scaled_{};
  mutable std::uint64_t uses_ = 0;
  mutable int askedWidth_ = 0;
  mutable int askedHeight_ = 0;
  mutable int askedInARow_ = 0;
  mutable int scaledCopiesMade_ = 0;
};

}  // namespace jg
