#pragma once
// Canvas: the root of a screen-space UI tree. It covers the whole screen and scales the 1080×1920
// reference layout to the output size, halfway between matching the width and matching the height, so
// one layout fits every portrait screen. Canvases with a higher sortingOrder draw on top.

#include "platform/core/component.h"
#include "platform/ui/layout_frame.h"

namespace jg {

class Canvas : public Component {
 public:
  static constexpr Vector2 kReferenceResolution{1080.0f, 1920.0f};
  static constexpr float kMatchWidthOrHeight = 0.5f;

  int sortingOrder = 0;

  // Screen pixels per reference unit for an output of this size.
  static float ScaleFactorFor(int screenWidth, int screenHeight);
  // The whole screen, as the frame that a canvas hands to its children.
  static LayoutFrame ScreenFrame();

  float ScaleFactor() const;

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace jg
