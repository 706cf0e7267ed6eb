#pragma once
// RotatingLoadingSpinner: turns its object by one degree about the screen's normal every frame. The
// step is per frame on purpose: a spinner that stutters shows that start-up is stuck on the main thread.

#include "platform/core/component.h"

namespace jg {

class RotatingLoadingSpinner : public Component {
 public:
  static constexpr float kDegreesPerFrame = 1.0f;

  void OnFrame() override;
};

}  // namespace jg
