#pragma once
// Signed distances to simple shapes (negative inside, in the units of the arguments), the basis of the
// antialiased drawing of ImageCanvas and of the game's procedural art.

#include <algorithm>
#include <cmath>

#include "platform/core/vector.h"

namespace jg {

// The first-order estimate |f| / |grad f| of f = |p/r| - 1: exact for circles, close enough at the
// edge of an ellipse, where antialiasing and rims read it.
inline float EllipseDistance(Vector2 offset, Vector2 radii) {
  const Vector2 scaled{offset.x / radii.x, offset.y / radii.y};
  const float k = scaled.Length();
  if (k == 0.0f) {
    return -std::min(radii.x, radii.y);
  }
  const Vector2 gradient{offset.x / (radii.x * radii.x), offset.y / (radii.y * radii.y)};
  return k * (k - 1.0f) / gradient.Length();
}

inline float RoundedRectDistance(Vector2 offset, Vector2 halfSize, float radius) {
  const Vector2 q{std::abs(offset.x) - halfSize.x + radius, std::abs(offset.y) - halfSize.y + radius};
  const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

}  // namespace jg
