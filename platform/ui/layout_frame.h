#pragma once
// LayoutFrame: what a UI element hands down to its children — its rectangle on screen and how many
// screen pixels one reference unit takes inside it.

#include <cmath>

#include "platform/core/vector.h"
#include "platform/render/renderer.h"

namespace jg {

struct LayoutFrame {
  ScreenRect rect;            // screen pixels, origin bottom-left
  float canvasScale = 1.0f;   // pixels per reference unit chosen by the canvas for this screen
  Vector2 scale{1.0f, 1.0f};  // product of the local scales from the canvas down to here

  // Mirroring scales count by their size only: UI layouts are never flipped.
  Vector2 PixelsPerUnit() const { return {canvasScale * std::abs(scale.x), canvasScale * std::abs(scale.y)}; }
};

}  // namespace jg
