#pragma once
// PlayerPropsBase: the player's persistent balance (the "EVO" money) and, in the subclasses, the
// upgradeable specs. A plain object owned by the player controller; everything else reaches it through
// the controller's Props.

#include <cstdint>
#include <string_view>

#include "game/economy/specs/upgradeable_base.h"

namespace jg {

class PlayerPropsBase {
 public:
  static constexpr std::string_view BalancePrefsKey = "PLAYER_BALANCE";

  PlayerPropsBase(const PlayerPropsBase&) = delete;
  PlayerPropsBase& operator=(const PlayerPropsBase&) = delete;
  virtual ~PlayerPropsBase() = default;

  float Balance() const { return _balance; }
  // Stores the balance at once, then holds it.
  void SetBalance(float balance);

  // Sets the new total the caller worked out (balance - price, balance + payout), with a log line.
  void ChangeBalance(float balance);
  void AddToBalance(float amountToAd);

  // The spec whose SpecName is exactly this name, or nullptr.
  virtual UpgradeableSpecBase* GetSpecFieldByName(std::string_view specName) = 0;

 protected:
  // Loads the stored balance; the default applies only when the key is absent.
  explicit PlayerPropsBase(std::int64_t defaultBalance);

 private:
  float _balance = 0.0f;
};

}  // namespace jg
