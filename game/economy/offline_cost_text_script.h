#pragma once
// OfflineCostTextScript: the price of the next offline-earnings upgrade.

#include "game/economy/updateable_stat.h"

namespace jg {

class OfflineCostTextScript : public UpdateableStat {
 protected:
  void InitComps() override;
  void Refresh() override;

  UpgradeableSpecBase* _offlineSpec = nullptr;  // owned by the player's property set
  float _currentOfflineCost = -1000000.0f;
};

}  // namespace jg
