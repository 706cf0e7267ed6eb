#pragma once
// Animator set-ups of the round-end screens.

#include <functional>
#include <string>

#include "platform/anim/animator_controller.h"

namespace jg {

// Parameter "ShouldFadeIn": the child at `path` fades in over a third of a second when it turns true
// and is hidden again at once when it turns false. The end of the fade calls `onVisible`.
AnimatorController MakeFadeInController(const std::string& path, std::function<void()> onVisible);

// A gentle pulse for the video offers, so they read as the thing to press.
AnimatorController MakePulseController();

}  // namespace jg
