#pragma once
// How SDL's window coordinates map onto the game's screen pixels. On high-DPI displays the window is
// measured in points while the picture is drawn in pixels; SDL's y also grows downwards while the
// game's grows upwards from the bottom-left.

#include "platform/core/vector.h"

namespace jg {

struct SdlViewport {
  int windowWidth = 1;
  int windowHeight = 1;
  int pixelWidth = 1;
  int pixelHeight = 1;

  // A point in window coordinates (mouse events).
  Vector2 FromWindow(float x, float y) const {
    return {x * ScaleX(), (static_cast<float>(windowHeight) - y) * ScaleY()};
  }
  // A point as a fraction of the window, 0..1 from the top-left (touch events).
  Vector2 FromNormalised(float x, float y) const {
    return {x * static_cast<float>(pixelWidth), (1.0f - y) * static_cast<float>(pixelHeight)};
  }

 private:
  float ScaleX() const { return static_cast<float>(pixelWidth) / static_cast<float>(windowWidth); }
  float ScaleY() const { return static_cast<float>(pixelHeight) / static_cast<float>(windowHeight); }
};

}  // namespace jg
