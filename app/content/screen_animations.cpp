/*
 * Builds two animator controllers as data: clips of timed keys, placed in states. The fade-in
 * moves from Hidden through FadingIn to Shown, and a false parameter leads back to Hidden from
 * either later state; the pulse is one looping state.
 */
#include "app/content/screen_animations.h"

#include <utility>

namespace jg {
namespace {

constexpr float kFadeSeconds = 0.35f;
constexpr const char* kFadeInParameter = "ShouldFadeIn";

// A single key holds the alpha steady, for the states before and after the fade.
AnimationClip Alpha(const std::string& path, float alpha) {
  AnimationClip clip;
  clip.duration = 0.1f;
  clip.AddAlpha(path, {{0.0f, alpha}});
  return clip;
}

}  // namespace

AnimatorController MakeFadeInController(const std::string& path, std::function<void()> onVisible) {
  AnimationClip fade;
  fade.duration = kFadeSeconds;
  fade.AddAlpha(path, {{0.0f, 0.0f}, {kFadeSeconds, 1.0f, Interpolation::EaseInOut}});
  fade.AddScale(path, {{0.0f, {0.85f, 0.85f}}, {kFadeSeconds, {1.0f, 1.0f}, Interpolation::EaseInOut}});
  // An empty function gets no event, since calling one would throw.
  if (onVisible) {
    fade.AddEvent(kFadeSeconds, std::move(onVisible));
  }
  AnimatorController controller;
  controller.AddBool(kFadeInParameter, false);
  controller.AddState("Hidden", Alpha(path, 0.0f));
  controller.AddState("FadingIn", std::move(fade));
  controller.AddState("Shown", Alpha(path, 1.0f));
  controller.defaultState = "Hidden";
  controller.AddTransition("Hidden", "FadingIn", {{kFadeInParameter, true}});
  // Has no condition, so only the end of the clip leads on to Shown.
  controller.AddTransition("FadingIn", "Shown", {}, /*hasExitTime=*/true);
  controller.AddTransition("FadingIn", "Hidden", {{kFadeInParameter, false}});
  controller.AddTransition("Shown", "Hidden", {{kFadeInParameter, false}});
  return controller;
}

AnimatorController MakePulseController() {
  AnimationClip pulse;
  pulse.duration = 1.2f;
  pulse.loop = true;
  // The first and last keys match, so the loop restarts without a jump.
  pulse.AddScale("", {{0.0f, {1.0f, 1.0f}},
                      {0.6f, {1.06f, 1.06f}, Interpolation::EaseInOut},
                      {1.2f, {1.0f, 1.0f}, Interpolation::EaseInOut}});
  AnimatorController controller;
  controller.AddState("Pulse", std::move(pulse));
  return controller;
}

}  // namespace jg
