#pragma once
// How SDL's window coordinates map onto the game's screen pixels. On high-DPI displays the window is
// measured in points while the picture is drawn in pixels; SDL's y also grows downwards while the
// game's grows upwards from the bottom-left. The picture may fill only part of the window (letterboxed
// to keep its aspect): screen pixels count from the picture's bottom-left corner.

#include "platform/core/letterbox.h"
#include "platform/core/vector.h"

namespace jg {

struct SdlViewport {
  int windowWidth = 1;
  int windowHeight = 1;
  int pixelWidth = 1;
  int pixelHeight = 1;
  // The picture inside the drawable, in pixels from its top-left; the whole of it when left empty.
  PixelRect picture;

  // A point in window coordinates (mouse events).
  Vector2 FromWindow(float x, float y) const { return FromPixels(x * ScaleX(), y * ScaleY()); }
  // A point as a fraction of the window, 0..1 from the top-left (touch events).
  Vector2 FromNormalised(float x, float y) const {
    return FromPixels(x * static_cast<float>(pixelWidth), y * static_cast<float>(pixelHeight));
  }

  PixelRect Picture() const {
    return picture.width > 0 && picture.height > 0 ? picture : PixelRect{0, 0, pixelWidth, pixelHeight};
  }

 private:
  // Drawable pixels from the top-left to screen pixels from the picture's bottom-left.
  Vector2 FromPixels(float x, float y) const {
    const PixelRect area = Picture();
    return {x - static_cast<float>(area.x), static_cast<float>(area.y + area.height) - y};
  }
  float ScaleX() const { return static_cast<float>(pixelWidth) / static_cast<float>(windowWidth); }
  float ScaleY() const { return static_cast<float>(pixelHeight) / static_cast<float>(windowHeight); }
};

}  // namespace jg
