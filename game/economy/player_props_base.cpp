/*
 * Keeps the balance in memory beside the stored one: construction reads it, and each later change
 * goes through SetBalance, which writes both.
 */
#include "game/economy/player_props_base.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/player_prefs.h"

namespace jg {

PlayerPropsBase::PlayerPropsBase(std::int64_t defaultBalance)
    : _balance(PlayerPrefs::GetFloat(BalancePrefsKey, static_cast<float>(defaultBalance))) {}

void PlayerPropsBase::SetBalance(float balance) {
  PlayerPrefs::SetFloat(BalancePrefsKey, balance);
  _balance = balance;
}

void PlayerPropsBase::ChangeBalance(float balance) {
  Log::Info("Changing players balance from " + ToText(_balance) + " to " + ToText(balance));
  SetBalance(balance);
}

// Takes a difference, where ChangeBalance takes the new total; a negative amount lowers the
// balance.
void PlayerPropsBase::AddToBalance(float amountToAd) { ChangeBalance(_balance + amountToAd); }

}  // namespace jg
