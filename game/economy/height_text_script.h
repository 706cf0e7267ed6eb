#pragma once
// HeightTextScript: the launch height in metres.

#include "game/economy/updateable_stat.h"

namespace jg {

class HeightTextScript : public UpdateableStat {
 protected:
  void InitComps() override;
  void Refresh() override;

  UpgradeableSpecBase* _heightSpec = nullptr;  // owned by the player's property set
  float _currentHeightValue = -1000000.0f;
};

}  // namespace jg
