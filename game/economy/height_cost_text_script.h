#pragma once
// HeightCostTextScript: the price of the next height upgrade.

#include "game/economy/updateable_stat.h"

namespace jg {

class HeightCostTextScript : public UpdateableStat {
 protected:
  void InitComps() override;
  void Refresh() override;

  UpgradeableSpecBase* _heightSpec = nullptr;  // owned by the player's property set
  float _currentHeightCost = -1000000.0f;
};

}  // namespace jg
