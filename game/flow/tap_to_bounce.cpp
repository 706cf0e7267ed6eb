/*
 * Shows and hides a hint by switching its sprite renderer, so the touch subscription made on
 * creation does not depend on visibility and stays until destruction.
 */
#include "game/flow/tap_to_bounce.h"

#include "game/flow/input_manager.h"
#include "game/flow/utils.h"
#include "platform/render/sprite_renderer.h"

namespace jg {

void TapToBounce::OnCreate() { InputManager::OnTouchBegan.Add(this, &TapToBounce::HideObject); }

void TapToBounce::OnDestroyed() { InputManager::OnTouchBegan.Remove(this, &TapToBounce::HideObject); }

void TapToBounce::ShowObject() { SetHintVisible(true); }

void TapToBounce::HideObject(int, Vector3, TouchPhase) {
  // A touch on a button or UI text leaves the hint up.
  if (!Utils::IsPointerOverButtonObject()) {
    SetHintVisible(false);
  }
}

void TapToBounce::SetHintVisible(bool visible) {
  if (SpriteRenderer* hint = GetComponent<SpriteRenderer>()) {
    hint->SetEnabled(visible);
  }
}

}  // namespace jg
