#pragma once
// ViewTransform: how one camera maps the world onto a picture of a given pixel size. Screen pixels have
// their origin at the bottom-left with y up, like everywhere in the engine.

#include "platform/core/vector.h"
#include "platform/render/world_rect.h"

namespace jg {

struct ViewTransform {
  Vector2 center;                  // world point at the middle of the picture
  Vector2 halfExtent{1.0f, 1.0f};  // half the visible width and height, world units
  Vector2 pixelSize{1.0f, 1.0f};   // picture width and height, pixels

  WorldRect VisibleArea() const { return WorldRect::FromCenter(center, halfExtent); }

  // Vertical pixels per world unit; text and particle sizes follow it.
  float PixelsPerUnit() const { return pixelSize.y / (2.0f * halfExtent.y); }
  Vector2 PixelsPerUnit2D() const { return {pixelSize.x / (2.0f * halfExtent.x), PixelsPerUnit()}; }

  Vector2 WorldToScreen(Vector2 world) const {
    const Vector2 scale = PixelsPerUnit2D();
    return {(world.x - center.x) * scale.x + pixelSize.x * 0.5f, (world.y - center.y) * scale.y + pixelSize.y * 0.5f};
  }

  Vector2 ScreenToWorld(Vector2 screen) const {
    const Vector2 scale = PixelsPerUnit2D();
    return {(screen.x - pixelSize.x * 0.5f) / scale.x + center.x, (screen.y - pixelSize.y * 0.5f) / scale.y + center.y};
  }

  // A world-unit size in pixels.
  Vector2 WorldSizeToPixels(Vector2 size) const {
    const Vector2 scale = PixelsPerUnit2D();
    return {size.x * scale.x, size.y * scale.y};
  }
};

}  // namespace jg
