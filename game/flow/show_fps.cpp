#include "game/flow/show_fps.h"

#include <cmath>

#include "platform/core/frame_clock.h"
#include "platform/core/number_text.h"
#include "platform/ui/ui_text.h"

namespace jg {

void showFPS::OnFrame() {
  deltaTime += (Time::DeltaTime() - deltaTime) * kNewestFrameWeight;
  const float fps = std::ceil(1.0f / deltaTime);
  if (UIText* label = fpsText.Get()) {
    label->SetText(ToText(fps));
  }
}

}  // namespace jg
