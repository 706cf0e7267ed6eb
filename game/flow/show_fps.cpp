#include "game/flow/show_fps.h"

#include <cmath>

#include "platform/core/frame_clock.h"
#include "platform/core/number_text.h"
#include "platform/ui/ui_text.h"

namespace jg {

void showFPS::OnFrame() {
  deltaTime += (Time::DeltaTime() - deltaTime) * kNewestFrameWeight;
  // A float average creeps up on a steady frame time without quite reaching it, which would put a
  // steady 60 frames per second at 61; a thousandth over a whole number still counts as that number.
  const float fps = std::ceil(1.0f / deltaTime - kRoundingSlack);
  if (UIText* label = fpsText.Get()) {
    label->SetText(ToText(fps));
  }
}

}  // namespace jg
