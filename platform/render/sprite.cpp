#include "platform/render/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/render/image_resample.h"

namespace jg {
namespace {

// A copy pays off for small pictures and for shrunk ones. A small picture stretched over much of the
// screen (a gradient sky) is better left stretched: its few source pixels stay in the cache, while a
// screen-sized copy would be read from memory on every draw.
constexpr long kAlwaysCopyPixels = 512L * 512L;
constexpr long kMostGrowth = 8;
// Asked for at the same size this many times in a row before a copy is made: a picture whose size
// animates rarely holds still that long, and would otherwise make copy after copy.
constexpr int kRequestsToSettle = 3;

bool WorthACopy(int ownWidth, int ownHeight, int width, int height) {
  const long copy = static_cast<long>(width) * height;
  const long own = static_cast<long>(ownWidth) * ownHeight;
  return copy <= kAlwaysCopyPixels || copy <= kMostGrowth * own;
}

}  // namespace

const Image& Sprite::Pixels() const {
  if (!image_) {
    image_ = std::make_shared<const Image>(paint_());
    paint_ = nullptr;
  }
  return *image_;
}

void Sprite::ForgetOtherRenderers(Renderer& renderer) const {
  if (textureOwner_ == renderer.Identity()) {
    return;
  }
  texture_.reset();
  scaled_ = {};
  askedWidth_ = 0;
  askedHeight_ = 0;
  askedInARow_ = 0;
  textureOwner_ = renderer.Identity();
}

const Texture& Sprite::TextureFor(Renderer& renderer) const {
  ForgetOtherRenderers(renderer);
  if (!texture_) {
    texture_ = renderer.CreateTexture(Pixels());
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
  askedInARow_ = askedWidth_ == width && askedHeight_ == height ? askedInARow_ + 1 : 1;
  askedWidth_ = width;
  askedHeight_ = height;
  if (askedInARow_ < kRequestsToSettle || !WorthACopy(width_, height_, width, height)) {
    return nullptr;
  }
  ScaledCopy& slot = *std::min_element(scaled_.begin(), scaled_.end(),
                                       [](const ScaledCopy& a, const ScaledCopy& b) { return a.lastUse < b.lastUse; });
  slot.width = width;
  slot.height = height;
  slot.lastUse = uses_;
  slot.texture = renderer.CreateTexture(ResampleImage(Pixels(), width, height));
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
  if (width == width_ && height == height_) {
    return {&own, snapped};
  }
  if (const Texture* copy = ScaledTexture(renderer, width, height)) {
    return {copy, snapped};
  }
  return {&own, destination};
}

}  // namespace jg
