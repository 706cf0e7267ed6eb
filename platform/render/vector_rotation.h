#pragma once
// Turning a 2D vector counter-clockwise by degrees, as object rotations do.

#include <cmath>
#include <numbers>

#include "platform/core/vector.h"

namespace jg {

inline Vector2 Rotated(Vector2 v, float degrees) {
  // Most bounds are of unturned pictures: no trigonometry for them.
  if (degrees == 0.0f) {
    return v;
  }
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace jg
