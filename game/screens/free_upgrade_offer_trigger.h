#pragma once
// FreeUpgradeOfferTrigger: decides when the shop offers a card free for a video, and dresses the FREE
// card as the card it covers.
//
// The shop asks for an offer each time it slides back in, but an offer's routine runs its full
// 25 seconds even when a video ends it early, and a second offer during that time would be reset by
// the first one's end and leave its own card behind. So a new offer starts only once the last one's
// routine is over: one offer at a time, every card but the one on offer pressable throughout.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace jg {

class UIImage;
class UIText;
class UpgradesAdButtonHandler;

class FreeUpgradeOfferTrigger : public Component {
 public:
  // The children of every shop card, and of the FREE card, that show the upgrade's icon and name.
  static constexpr std::string_view kIconChild = "Icon";
  static constexpr std::string_view kNameChild = "Name";

  // Set in the scene: the offer handler, and the icon and name on its FREE card.
  Ref<UpgradesAdButtonHandler> offerHandler;
  Ref<UIImage> freeCardIcon;
  Ref<UIText> freeCardName;

  // Bound to the end of the shop's slide back in.
  void OnShopShown();

  // True from an offer's start until its routine has had its full time.
  bool OfferRunning() const;

 private:
  void DressFreeCard();

  double _offerEndsAt = -1.0;
};

}  // namespace jg
