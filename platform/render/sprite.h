#pragma once
// Sprite: a picture made at start-up (the game draws its art in code) plus how it maps onto the world.
// The pixels live on the CPU so that headless runs know every sprite's size without a renderer; the
// texture is made the first time a renderer draws it.

#include <memory>

#include "platform/core/vector.h"
#include "platform/render/renderer.h"

namespace jg {

class Sprite {
 public:
  Sprite(std::shared_ptr<const Image> image, float pixelsPerUnit = 100.0f, Vector2 pivot = {0.5f, 0.5f})
      : image_(std::move(image)), pixelsPerUnit_(pixelsPerUnit), pivot_(pivot) {}

  const Image& Pixels() const { return *image_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Where the object's position sits in the picture, as a fraction of width and height from the bottom-left.
  Vector2 Pivot() const { return pivot_; }
  // Size in world units at scale 1.
  Vector2 WorldSize() const {
    return {static_cast<float>(image_->width) / pixelsPerUnit_, static_cast<float>(image_->height) / pixelsPerUnit_};
  }

  // The texture on this renderer, made on first use.
  const Texture& TextureFor(Renderer& renderer) const {
    if (!texture_ || textureOwner_ != &renderer) {
      texture_ = renderer.CreateTexture(*image_);
      textureOwner_ = &renderer;
    }
    return *texture_;
  }

 private:
  std::shared_ptr<const Image> image_;
  float pixelsPerUnit_;
  Vector2 pivot_;
  mutable std::shared_ptr<Texture> texture_;
  mutable const Renderer* textureOwner_ = nullptr;
};

}  // namespace jg
