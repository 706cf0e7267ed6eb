#pragma once
// StorageCostTextScript: the price of the next storage upgrade.

#include "game/economy/updateable_stat.h"

namespace jg {

class StorageCostTextScript : public UpdateableStat {
 protected:
  void InitComps() override;
  void Refresh() override;

  UpgradeableSpecBase* _storageSpec = nullptr;  // owned by the player's property set
  float _currentStorageCost = -1000000.0f;
};

}  // namespace jg
