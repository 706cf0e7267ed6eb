#pragma once
// OfflineTextScript: the offline earnings per minute, as a whole number.

#include "game/economy/updateable_stat.h"

namespace jg {

class OfflineTextScript : public UpdateableStat {
 protected:
  void InitComps() override;
  void Refresh() override;

  UpgradeableSpecBase* _offlineSpec = nullptr;  // owned by the player's property set
  int _currentOfflineValue = -1000000;
};

}  // namespace jg
