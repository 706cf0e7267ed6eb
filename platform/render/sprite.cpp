#include "platform/render/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/render/image_resample.h"

namespace jg {
namespace {

// Copies larger than this are not worth their memory; such pictures are stretched as they are.
constexpr long kLargestCopyPixels = 2048L * 2048L;

}  // namespace

void Sprite::ForgetOtherRenderers(Renderer& renderer) const {
  if (textureOwner_ == &renderer) {
    return;
  }
  texture_.reset();
  scaled_ = {};
  askedWidth_ = 0;
  askedHeight_ = 0;
  textureOwner_ = &renderer;
}

const Texture& Sprite::TextureFor(Renderer& renderer) const {
  ForgetOtherRenderers(renderer);
  if (!texture_) {
    texture_ = renderer.CreateTexture(*image_);
  }
  return *texture_;
}

const Texture* Sprite::ScaledTexture(Renderer& renderer, int width, int height) const {
  ++uses_;
  for (ScaledCopy& copy : scaled_) {
    if (copy.texture && copy.width == width && copy.height == height) {
      copy.lastUse = uses_;
      return copy.texture.get();
    }
  }
  const bool settled = askedWidth_ == width && askedHeight_ == height;
  askedWidth_ = width;
  askedHeight_ = height;
  if (!settled || static_cast<long>(width) * height > kLargestCopyPixels) {
    return nullptr;
  }
  ScaledCopy& slot = *std::min_element(scaled_.begin(), scaled_.end(), [](const ScaledCopy& a, const ScaledCopy& b) {
    return a.lastUse < b.lastUse;
  });
  slot.width = width;
  slot.height = height;
  slot.lastUse = uses_;
  slot.texture = renderer.CreateTexture(ResampleImage(*image_, width, height));
  ++scaledCopiesMade_;
  return slot.texture.get();
}

Sprite::Draw Sprite::DrawFor(Renderer& renderer, const ScreenRect& destination) const {
  const Texture& own = TextureFor(renderer);
  const auto width = static_cast<int>(std::lround(destination.width));
  const auto height = static_cast<int>(std::lround(destination.height));
  if (width <= 0 || height <= 0) {
    return {&own, destination};
  }
  // Whole pixels: the corner snapped, so the copy lands pixel for pixel.
  const ScreenRect snapped{std::round(destination.x), std::round(destination.y), static_cast<float>(width),
                           static_cast<float>(height)};
  if (width == image_->width && height == image_->height) {
    return {&own, snapped};
  }
  if (const Texture* copy = ScaledTexture(renderer, width, height)) {
    return {copy, snapped};
  }
  return {&own, destination};
}

}  // namespace jg
