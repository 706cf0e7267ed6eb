#pragma once
// WorldRect: an axis-aligned box in world units, what visibility and culling compare.

#include <algorithm>
#include <limits>

#include "platform/core/vector.h"
#include "platform/core/angle.h"

namespace jg {

struct WorldRect {
  float minX = std::numeric_limits<float>::max();
  float minY = std::numeric_limits<float>::max();
  float maxX = std::numeric_limits<float>::lowest();
  float maxY = std::numeric_limits<float>::lowest();

  // Covers nothing and intersects nothing; grows with Encapsulate.
  static constexpr WorldRect Empty() { return {}; }
  static constexpr WorldRect FromCenter(Vector2 center, Vector2 halfSize) {
    return {center.x - halfSize.x, center.y - halfSize.y, center.x + halfSize.x, center.y + halfSize.y};
  }

  // The box around a rectangle given in an object's frame (already scaled), turned by `degrees` about
  // that frame's origin and moved to `origin`.
  static WorldRect AroundTurnedRect(Vector2 origin, Vector2 localMin, Vector2 localMax, float degrees) {
    WorldRect box;
    for (const Vector2 corner :
         {localMin, Vector2{localMax.x, localMin.y}, localMax, Vector2{localMin.x, localMax.y}}) {
      box.Encapsulate(origin + Rotated(corner, degrees));
    }
    return box;
  }

  constexpr bool IsEmpty() const { return minX > maxX || minY > maxY; }
  constexpr float Width() const { return IsEmpty() ? 0.0f : maxX - minX; }
  constexpr float Height() const { return IsEmpty() ? 0.0f : maxY - minY; }
  constexpr Vector2 Center() const { return {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f}; }

  constexpr void Encapsulate(Vector2 point) {
    minX = std::min(minX, point.x);
    minY = std::min(minY, point.y);
    maxX = std::max(maxX, point.x);
    maxY = std::max(maxY, point.y);
  }

  constexpr void Encapsulate(const WorldRect& other) {
    if (other.IsEmpty()) {
      return;
    }
    Encapsulate(Vector2{other.minX, other.minY});
    Encapsulate(Vector2{other.maxX, other.maxY});
  }

  // Larger by `margin` on every side; empty stays empty.
  constexpr WorldRect Grown(Vector2 margin) const {
    return IsEmpty() ? *this : WorldRect{minX - margin.x, minY - margin.y, maxX + margin.x, maxY + margin.y};
  }

  // Touching edges count: a sprite exactly at the border of the view is on screen.
  constexpr bool Intersects(const WorldRect& other) const {
    return !IsEmpty() && !other.IsEmpty() && minX <= other.maxX && other.minX <= maxX && minY <= other.maxY &&
           other.minY <= maxY;
  }
};

}  // namespace jg
