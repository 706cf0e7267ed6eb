#pragma once
// StorageTextScript: the storage capacity, as a whole number.

#include "game/economy/updateable_stat.h"

namespace jg {

class StorageTextScript : public UpdateableStat {
 protected:
  void InitComps() override;
  void Refresh() override;

  UpgradeableSpecBase* _storageSpec = nullptr;  // owned by the player's property set
  int _currentStorageValue = -1000000;
};

}  // namespace jg
