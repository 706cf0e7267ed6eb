#pragma once
// WatchAdUpgradeButton: upgrades one spec after a watched video. Kept for scenes that give a spec its
// own video button; the game scene offers free upgrades through UpgradesAdButtonHandler instead.

#include "platform/core/component.h"

namespace jg {

class UpgradeableSpecBase;

class WatchAdUpgradeButton : public Component {
 public:
  UpgradeableSpecBase* UpgradeableSpec = nullptr;  // owned by the player's property set

  void OnRvWatched();
};

}  // namespace jg
