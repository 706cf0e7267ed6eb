/*
 * Keeps a button's interactable and held state and turns it into a tint on its target graphic.
 * State changes go through ApplyLook, which works the look out afresh, while the event system
 * drives SetHeldDown and Click from the pointer.
 */
#include "platform/ui/button.h"

#include <exception>

#include "platform/core/engine.h"
#include "platform/core/game_code_guard.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace jg {

void Button::SetInteractable(bool interactable) {
  interactable_ = interactable;
  ApplyLook();
}

// The flag, not the reference, decides: a chosen target that now yields null leaves the button
// without a graphic instead of falling back to the UIImage.
UIGraphic* Button::TargetGraphic() const { return hasChosenTarget_ ? chosenTarget_.Get() : GetComponent<UIImage>(); }

void Button::SetTargetGraphic(UIGraphic* graphic) {
  // The old graphic goes back to normal here because ApplyLook will only reach the new one;
  // otherwise it could stay darkened.
  if (UIGraphic* previous = TargetGraphic(); previous != nullptr && previous != graphic) {
    previous->SetStateTint(kNormalLook);
  }
  hasChosenTarget_ = graphic != nullptr;
  chosenTarget_ = Ref<UIGraphic>(graphic);
  ApplyLook();
}

Vector2 Button::ScreenCenter() const {
  const RectTransform* rect = GetComponent<RectTransform>();
  return rect != nullptr ? rect->ScreenRect().Center() : Object().Position().XY();
}

void Button::OnCreate() {
  if (UISystem* ui = GetEngine().GetSystem<UISystem>()) {
    ui->AddButton(*this);
  }
}

void Button::OnDestroyed() {
  if (UISystem* ui = GetEngine().GetSystem<UISystem>()) {
    ui->RemoveButton(*this);
  }
}

void Button::OnDisabled() {
  // Cleared so that the button does not come back looking pressed when it is enabled again.
  heldDown_ = false;
  ApplyLook();
}

void Button::SetHeldDown(bool heldDown) {
  if (heldDown != heldDown_) {
    heldDown_ = heldDown;
    ApplyLook();
  }
}

void Button::Click() {
  // Checked at release too, since the button may have been switched off after the press began.
  if (!interactable_ || !IsActiveAndEnabled()) {
    return;
  }
  // The actions are game code: one that throws is logged and play goes on.
  GuardGameCode([this] { onClick.Invoke(); });
}

Color Button::CurrentLook() const {
  if (!IsActiveAndEnabled()) {
    return kNormalLook;
  }
  // Tested before heldDown_, so a held button that is not interactable looks disabled, not
  // pressed.
  if (!interactable_) {
    return kDisabledLook;
  }
  return heldDown_ ? kPressedLook : kNormalLook;
}

void Button::ApplyLook() {
  if (UIGraphic* target = TargetGraphic()) {
    target->SetStateTint(CurrentLook());
  }
}

}  // namespace jg
