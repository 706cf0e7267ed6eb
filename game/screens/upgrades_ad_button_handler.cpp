/*
 * Runs a free-upgrade offer as a routine and ends it through ResetButton, called either when the
 * routine's wait is over or when the video reports back. OfferRoutine records the picked button
 * and its UpgradeBase in the fields, and OnRvShown reads the recorded upgrade from there, because
 * the callback itself does not say which button was on offer.
 */
#include "game/screens/upgrades_ad_button_handler.h"

#include "game/economy/upgrade_base.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/ui/button.h"
#include "publishing/ads/qel_rv_button.h"

namespace jg {

void UpgradesAdButtonHandler::OnCreate() {
  if (qelRvButton) {
    qelRvButton->OnRvShown.Add(this, &UpgradesAdButtonHandler::OnRvShown);
  }
}

void UpgradesAdButtonHandler::OnDestroyed() {
  if (qelRvButton) {
    qelRvButton->OnRvShown.Remove(this, &UpgradesAdButtonHandler::OnRvShown);
  }
}

// The buttons stay as they are: an offer on screen waits for the next video callback.
void UpgradesAdButtonHandler::OnDisabled() { StopAllRoutines(); }

void UpgradesAdButtonHandler::AssignRVToRandomButton() {
  if (upgradeButtons.empty()) {
    // Nothing to offer; an empty list would make the pick meaningless.
    Log::Warning("UpgradesAdButtonHandler: no upgrade buttons to offer");
    return;
  }
  StartRoutine(OfferRoutine());
}

Routine UpgradesAdButtonHandler::OfferRoutine() {
  // The list has at least one entry here, since AssignRVToRandomButton returns before starting the
  // routine when it is empty.
  const int index = Random::Range(0, static_cast<int>(upgradeButtons.size()));
  Button* picked = upgradeButtons[static_cast<std::size_t>(index)].Get();
  if (picked != nullptr) {
    _chosenButton = picked;
    _chosenUpgradeBase = picked->GetComponent<UpgradeBase>();
    picked->SetInteractable(false);
    if (Button* adButton = upgradeAdButton.Get()) {
      adButton->Object().SetActive(true);
      adButton->Object().SetPosition(picked->Object().Position());
      adButton->SetInteractable(true);
    }
  }
  co_await Seconds{kOfferSeconds};
  ResetButton();
}

void UpgradesAdButtonHandler::OnRvShown(bool shouldGiveReward, int) {
  if (shouldGiveReward) {
    if (UpgradeBase* upgrade = _chosenUpgradeBase.Get()) {
      upgrade->UpgradeFree();
    }
  }
  ResetButton();
}

// Undoes what OfferRoutine did to the two buttons. It sets fixed states rather than toggling them,
// so a repeated call changes nothing more, and before the first pick only the video button is
// touched.
void UpgradesAdButtonHandler::ResetButton() {
  if (Button* picked = _chosenButton.Get()) {
    picked->SetInteractable(true);
  }
  if (Button* adButton = upgradeAdButton.Get()) {
    adButton->SetInteractable(false);
    adButton->Object().SetActive(false);
  }
}

}  // namespace jg
