/*
 * Listens for touches only between OnEnabled and OnDisabled. A touch starts the glide first and
 * then deactivates the object, which ends the listening.
 */
#include "game/flow/tutorial_panel.h"

#include "game/flow/input_manager.h"
#include "game/flow/round_manager.h"

namespace jg {

void TutorialPanel::OnEnabled() { InputManager::OnTouchBegan.Add(this, &TutorialPanel::OnFingerDown); }

void TutorialPanel::OnDisabled() { InputManager::OnTouchBegan.Remove(this, &TutorialPanel::OnFingerDown); }

void TutorialPanel::OnFingerDown(int, Vector3, TouchPhase) {
  RoundManager::Instance()->StartPlayerGlide(0);
  Object().SetActive(false);
}

}  // namespace jg
