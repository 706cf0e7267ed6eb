/*
 * Works out how the reference layout maps to the current screen and registers the canvas with the
 * UI system while it is enabled. The scale is computed from the screen size on each request, so
 * nothing here has to be refreshed after a resize.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/ui/ui_system.h"

namespace jg {

float Canvas::ScaleFactorFor(int screenWidth, int screenHeight) {
  // A size of zero would send the logarithm to minus infinity.
  if (screenWidth <= 0 || screenHeight <= 0) {
    return 1.0f;
  }
  // Blending in log space makes a screen twice as wide and half as tall come out at scale 1.
  const float widthLog = std::log2(static_cast<float>(screenWidth) / kReferenceResolution.x);
  const float heightLog = std::log2(static_cast<float>(screenHeight) / kReferenceResolution.y);
  // At 1080×2400 the width log is 0 and the height log about 0.32; half of that gives a scale of
  // about 1.12.
  return std::exp2(widthLog + (heightLog - widthLog) * kMatchWidthOrHeight);
}

LayoutFrame Canvas::ScreenFrame() {
  LayoutFrame frame;
  frame.rect = {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  frame.canvasScale = ScaleFactorFor(Screen::Width(), Screen::Height());
  return frame;
}

float Canvas::ScaleFactor() const { return ScaleFactorFor(Screen::Width(), Screen::Height()); }

void Canvas::OnEnabled() {
  if (UISystem* ui = GetEngine().GetSystem<UISystem>()) {
    ui->AddCanvas(*this);
  }
}

void Canvas::OnDisabled() {
  if (UISystem* ui = GetEngine().GetSystem<UISystem>()) {
    ui->RemoveCanvas(*this);
  }
}

}  // namespace jg
