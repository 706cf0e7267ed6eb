#pragma once
// RectMask: keeps everything below its element inside the element's rectangle, shrunk by edge insets
// (reference units, scaled with the element). The element's own graphic is not clipped; masks inside
// masks clip to the overlap of both. Clipping holds for hits as well as for drawing.

#include "platform/core/component.h"
#include "platform/ui/layout_frame.h"

namespace jg {

class RectMask : public Component {
 public:
  void SetPadding(float left, float bottom, float right, float top);
  float TopInset() const { return top_; }

  // The visible area for descendants of an element laid out in this frame; zero-sized when the
  // insets eat the whole rectangle.
  ScreenRect VisibleArea(const LayoutFrame& frame) const;

 private:
  float left_ = 0.0f;
  float bottom_ = 0.0f;
  float right_ = 0.0f;
  float top_ = 0.0f;
};

}  // namespace jg
