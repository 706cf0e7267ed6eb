#pragma once
// BalanceTextScript: the player's balance in the short number format.

#include "game/economy/updateable_stat.h"

namespace jg {

class BalanceTextScript : public UpdateableStat {
 protected:
  void Refresh() override;

  float _currentBalance = -10000000.0f;
};

}  // namespace jg
