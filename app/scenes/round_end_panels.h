#pragma once
// The game scene's round-end and offline screens: the payout panel with its confetti, the revive
// offer, the offline gains panel and the free-upgrade video button laid over the shop. All start
// inactive; the round and the offline measurement open them.

#include <vector>

#include "platform/core/scene_object.h"

namespace jg {

class Button;
class Engine;
class OfflineGainsPanel;
class FreeUpgradeOfferTrigger;

struct RoundEndPanels {
  SceneObject* endOfRoundPanel = nullptr;
  SceneObject* revivePanel = nullptr;
  SceneObject* offlineGainsPanel = nullptr;
  OfflineGainsPanel* offlineGains = nullptr;
};

RoundEndPanels BuildRoundEndPanels(Engine& engine, SceneObject& canvas);

// The video button over one of the shop's cards, the handler that picks the card and the trigger
// that starts one offer at a time.
FreeUpgradeOfferTrigger& BuildFreeUpgradeOffer(SceneObject& upgradesPanel, const std::vector<Button*>& cards);

}  // namespace jg
