#pragma once
// AnimationEvent: a call made when a clip's playhead passes a time.

#include <functional>

namespace jg {

struct AnimationEvent {
  float time = 0.0f;  // clip seconds; an event after the clip's end is never reached
  std::function<void()> call;
};

}  // namespace jg
