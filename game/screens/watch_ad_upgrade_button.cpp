/*
 * Upgrades the assigned spec once per OnRvWatched call, and does nothing without one.
 */
#include "game/screens/watch_ad_upgrade_button.h"

#include "game/economy/specs/upgradeable_base.h"

namespace jg {

void WatchAdUpgradeButton::OnRvWatched() {
  if (UpgradeableSpec != nullptr) {
    UpgradeableSpec->Upgrade();
  }
}

}  // namespace jg
