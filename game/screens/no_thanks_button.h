#pragma once
// NoThanksButton: holds a round-end panel's decline button back. The button stays unusable for
// ThanksWaitTimeSecs after the panel opens, then the animator flag "ShouldFadeIn" fades it in and it
// becomes usable. The component sits on an object directly under the button's own object, which
// carries the animator; closing the panel hides the button again, so every opening waits afresh.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace jg {

class Button;

class NoThanksButton : public Component {
 public:
  static constexpr const char* kFadeInParameter = "ShouldFadeIn";

  Ref<Button> _noThanksButton;
  float ThanksWaitTimeSecs = 2.5f;

  // Starts another delay; free for animation events and button bindings.
  void StartFadeInRoutine();
  // The fade-in animation's event calls this.
  void OnNoThanksVisible();
  // The panel's own decline action does the work; this one is bound for completeness.
  void NoThanksPressed();

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Routine StartFadeInWithDelay();
  void SetFadeIn(bool shown);
  void SetButtonUsable(bool usable);
};

}  // namespace jg
