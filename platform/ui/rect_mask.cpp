/*
 * Moves each edge of a laid-out rectangle inward by its inset, turned from reference units into
 * pixels.
 */
#include "platform/ui/rect_mask.h"

#include <algorithm>

namespace jg {

void RectMask::SetPadding(float left, float bottom, float right, float top) {
  left_ = left;
  bottom_ = bottom;
  right_ = right;
  top_ = top;
}

ScreenRect RectMask::VisibleArea(const LayoutFrame& frame) const {
  const Vector2 unit = frame.PixelsPerUnit();
  const ScreenRect& rect = frame.rect;
  const float left = rect.x + left_ * unit.x;
  const float bottom = rect.y + bottom_ * unit.y;
  // At 2 pixels per unit, insets of 30 and 20 cut a 200 pixel width to 100.
  const float width = std::max(0.0f, rect.width - (left_ + right_) * unit.x);
  const float height = std::max(0.0f, rect.height - (bottom_ + top_) * unit.y);
  return {left, bottom, width, height};
}

}  // namespace jg
