#pragma once
// UIGraphic: what UI images and texts share — a colour that animations can drive, a state tint that
// a Button lays over it, and whether the element catches pointer hits.

#include "platform/core/tintable.h"
#include "platform/core/component.h"
#include "platform/render/renderer.h"
#include "platform/ui/layout_frame.h"

namespace jg {

class UIGraphic : public Component, public Tintable {
 public:
  // Off for decoration that must not swallow touches meant for what lies beneath.
  bool raycastTarget = true;

  Color Tint() const override { return color_; }
  void SetTint(Color color) override { color_ = color; }

  // A multiplier kept apart from the colour, so a button's pressed or disabled look and a colour
  // animation never overwrite each other.
  Color StateTint() const { return stateTint_; }
  void SetStateTint(Color multiplier) { stateTint_ = multiplier; }

  // The colour it is drawn with: its own colour times the state tint.
  Color DrawColor() const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b, color_.a * stateTint_.a};
  }

  virtual void Draw(Renderer& renderer, const LayoutFrame& frame) = 0;

 protected:
  explicit UIGraphic(Color color = {}) : color_(color) {}

 private:
  Color color_;
  Color stateTint_;
};

}  // namespace jg
