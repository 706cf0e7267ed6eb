/*
 * Builds the controllers of two effects that rise, overshoot their full size, settle and fade. The
 * burst has a single state; the pop-up waits in Shown until its parameter sends it to FadeOut,
 * which has no way back.
 */
#include "app/content/sky_animations.h"

#include "game/feedback/reward_pop.h"
#include "platform/anim/bind_call.h"

namespace jg {
namespace {

constexpr Interpolation kEase = Interpolation::EaseInOut;

}  // namespace

AnimatorController MakeValueBurstController() {
  AnimationClip burst;
  burst.duration = 0.9f;
  burst.AddPositionOffset("", {{0.0f, {0.0f, 0.0f}}, {0.9f, {0.0f, 1.1f}, kEase}});
  burst.AddScale("", {{0.0f, {0.6f, 0.6f}}, {0.15f, {1.25f, 1.25f}, kEase}, {0.3f, {1.0f, 1.0f}, kEase}});
  burst.AddAlpha("", {{0.0f, 1.0f}, {0.55f, 1.0f}, {0.9f, 0.0f, kEase}});
  // The shadow has its own track, starting fainter but with the same key times, so both vanish
  // together.
  burst.AddAlpha("Shadow", {{0.0f, 0.55f}, {0.55f, 0.55f}, {0.9f, 0.0f, kEase}});
  AnimatorController controller;
  controller.AddState("Burst", std::move(burst));
  return controller;
}

AnimatorController MakeRewardPopController(RewardPop& pop) {
  AnimationClip shown;
  shown.AddScale("", {{0.0f, {1.0f, 1.0f}}});
  AnimationClip fade;
  fade.duration = 0.8f;
  fade.AddPositionOffset("", {{0.0f, {0.0f, 0.0f}}, {0.8f, {0.0f, 0.8f}, kEase}});
  fade.AddScale("", {{0.0f, {0.5f, 0.5f}}, {0.2f, {1.2f, 1.2f}, kEase}, {0.4f, {1.0f, 1.0f}, kEase}});
  fade.AddAlpha("", {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.8f, 0.0f, kEase}});
  // Fires at the last key, when alpha has reached 0, so the pop-up is already invisible when the
  // call comes.
  fade.AddEvent(0.8f, BindCall(pop, &RewardPop::DestroyEverything));
  AnimatorController controller;
  controller.AddBool("FadeOut");
  controller.AddState("Shown", std::move(shown));
  controller.AddState("FadeOut", std::move(fade));
  controller.AddTransition("Shown", "FadeOut", {{"FadeOut", true}});
  return controller;
}

}  // namespace jg
