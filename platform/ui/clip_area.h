#pragma once
// ClipArea: the part of the screen that the masks around an element leave visible. Without any mask
// the whole screen is visible.

#include <algorithm>

#include "platform/core/vector.h"
#include "platform/render/renderer.h"

namespace jg {

class ClipArea {
 public:
  ClipArea() = default;

  bool IsClipping() const { return clipping_; }
  const ScreenRect& Area() const { return area_; }

  // A mask inside this one: the visible part is where both overlap.
  ClipArea Narrowed(const ScreenRect& mask) const {
    ClipArea inner;
    inner.clipping_ = true;
    inner.area_ = clipping_ ? ScreenRect::Overlap(area_, mask) : mask;
    return inner;
  }

  bool Shows(Vector2 point) const {
    return !clipping_ || (area_.width > 0.0f && area_.height > 0.0f && area_.Contains(point));
  }

  bool Overlaps(const ScreenRect& rect) const {
    if (!clipping_) {
      return true;
    }
    const ScreenRect overlap = ScreenRect::Overlap(area_, rect);
    return overlap.width > 0.0f && overlap.height > 0.0f;
  }

 private:
  bool clipping_ = false;
  ScreenRect area_;
};

}  // namespace jg
