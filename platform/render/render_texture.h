#pragma once
// RenderTexture: a picture a camera draws into instead of the screen; a UI raw image shows it. The
// texture is made on the renderer the first time it is asked for.

#include <algorithm>
#include <memory>

#include "platform/render/renderer.h"

namespace jg {

class RenderTexture {
 public:
  RenderTexture(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Null when the renderer cannot make render targets.
  const Texture* TextureFor(Renderer& renderer) const { return TargetFor(renderer); }
  Texture* TargetFor(Renderer& renderer) const {
    if (!texture_ || owner_ != renderer.Identity()) {
      texture_ = renderer.CreateTarget(width_, height_);
      owner_ = renderer.Identity();
    }
    return texture_.get();
  }

 private:
  int width_;
  int height_;
  mutable std::shared_ptr<Texture> texture_;
  mutable std::uint64_t owner_ = 0;  // the renderer's identity
};

}  // namespace jg
