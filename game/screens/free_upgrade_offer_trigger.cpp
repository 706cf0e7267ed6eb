/*
 * OnShopShown has the handler choose a card, notes when the offer will end and copies the chosen
 * card's look onto the FREE card. The end time is the only state kept between calls, and it is not
 * shortened when a video ends the offer early. Calls during a running offer return without
 * touching the handler.
 */
#include "game/screens/free_upgrade_offer_trigger.h"

#include "game/screens/upgrades_ad_button_handler.h"
#include "platform/core/frame_clock.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace jg {

bool FreeUpgradeOfferTrigger::OfferRunning() const { return _offerEndsAt >= 0.0 && Time::Now() < _offerEndsAt; }

void FreeUpgradeOfferTrigger::OnShopShown() {
  UpgradesAdButtonHandler* handler = offerHandler.Get();
  if (handler == nullptr || OfferRunning()) {
    return;
  }
  handler->AssignRVToRandomButton();
  if (handler->ChosenButton() == nullptr) {
    return;  // nothing to offer
  }
  // At 25 seconds, an offer made at 100 blocks one at 110 and permits one from 125 on.
  _offerEndsAt = Time::Now() + UpgradesAdButtonHandler::kOfferSeconds;
  DressFreeCard();
}

// The FREE card says which upgrade it gives: the covered card's icon and name.
void FreeUpgradeOfferTrigger::DressFreeCard() {
  // Not null here: OnShopShown returns before this call when no card was chosen.
  const Button* chosen = offerHandler->ChosenButton();
  const SceneObject* icon = chosen->Object().FindChild(kIconChild);
  const SceneObject* name = chosen->Object().FindChild(kNameChild);
  const UIImage* iconImage = icon != nullptr ? icon->GetComponent<UIImage>() : nullptr;
  const UIText* nameText = name != nullptr ? name->GetComponent<UIText>() : nullptr;
  if (UIImage* target = freeCardIcon.Get(); target != nullptr && iconImage != nullptr) {
    target->SetSprite(iconImage->SharedSprite());
  }
  if (UIText* target = freeCardName.Get(); target != nullptr && nameText != nullptr) {
    target->SetText(nameText->Text());
  }
}

}  // namespace jg
