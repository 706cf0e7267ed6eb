/*
 * Hands the balance to the label without a unit; does nothing without a property set.
 */
#include "game/economy/balance_text_script.h"

#include "game/economy/player_props_base.h"

namespace jg {

void BalanceTextScript::Refresh() {
  if (_props != nullptr) {
    ShowIfChanged(_props->Balance(), _currentBalance, "");
  }
}

}  // namespace jg
