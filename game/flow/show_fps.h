#pragma once
// showFPS: a frame-rate label. The frame time is smoothed with weight 0.1 for the newest frame, and
// the label shows its inverse rounded up to a whole number.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace jg {

class UIText;

class showFPS : public Component {  // NOLINT(readability-identifier-naming): the scene knows it by this name
 public:
  static constexpr float kNewestFrameWeight = 0.1f;
  static constexpr float kRoundingSlack = 1e-3f;

  Ref<UIText> fpsText;
  float deltaTime = 0.0f;

  void OnFrame() override;
};

}  // namespace jg
