/*
 * Ties the button's clickability and the animator's fade flag to the opening and closing of the
 * panel. OnCreate finds the button once and locks it, OnEnabled starts the wait, and the end of
 * the wait sets flag and button together. OnDisabled clears both, so each opening begins from the
 * same state.
 */
#include "game/screens/no_thanks_button.h"

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"

namespace jg {

void NoThanksButton::OnCreate() {
  SceneObject* parent = Object().Parent();
  _noThanksButton = parent != nullptr ? parent->GetComponent<Button>() : nullptr;
  SetButtonUsable(false);
}

// Runs each time the panel opens.
void NoThanksButton::OnEnabled() { StartFadeInRoutine(); }

// Runs each time the panel closes; the engine has already ended the waiting routine.
void NoThanksButton::OnDisabled() {
  SetFadeIn(false);
  SetButtonUsable(false);
}

void NoThanksButton::StartFadeInRoutine() { StartRoutine(StartFadeInWithDelay()); }

Routine NoThanksButton::StartFadeInWithDelay() {
  co_await Seconds{ThanksWaitTimeSecs};
  SetFadeIn(true);
  SetButtonUsable(true);
}

void NoThanksButton::OnNoThanksVisible() { Log::Info("OnNoThanksVisible"); }

void NoThanksButton::NoThanksPressed() {}

void NoThanksButton::SetFadeIn(bool shown) {
  // The animator is looked up on this object at each call; without one the fade is skipped and the
  // button still becomes usable.
  if (Animator* animator = Object().GetComponent<Animator>()) {
    animator->SetBool(kFadeInParameter, shown);
  }
}

void NoThanksButton::SetButtonUsable(bool usable) {
  if (Button* button = _noThanksButton.Get()) {
    button->SetInteractable(usable);
  }
}

}  // namespace jg
