#pragma once
// Angles: the engine speaks degrees, counter-clockwise (object rotations, angular velocities);
// Box2D and the maths library speak radians. Every conversion goes through here.

#include <cmath>
#include <numbers>

#include "platform/core/vector.h"

namespace jg {

constexpr float DegreesToRadians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }
constexpr float RadiansToDegrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }

// Turns a vector counter-clockwise by degrees, as object rotations do.
inline Vector2 Rotated(Vector2 v, float degrees) {
  // Almost nothing in the game is turned: no trigonometry for what is not.
  if (degrees == 0.0f) {
    return v;
  }
  const float radians = DegreesToRadians(degrees);
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace jg
