#include "game/economy/upgrade_base.h"

#include "game/economy/player_props_base.h"
#include "game/economy/specs/upgradeable_base.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/setup_error.h"

namespace jg {

void UpgradeBase::InitComps() {
  UsefullTKBase::InitComps();
  if (SpecName.empty()) {
    throw MissingFieldError("Fill Spec name for this button");
  }
  _spec = _props->GetSpecFieldByName(SpecName);
  if (_spec == nullptr) {
    Log::Error("UpgradeBase: no spec named " + SpecName + "; the button does nothing");
  }
}

void UpgradeBase::OnUpgradeClicked() {
  if (_spec == nullptr || _props == nullptr) {
    return;
  }
  const int price = _spec->GetCostIntValue();
  const float balance = _props->Balance();
  if (balance < static_cast<float>(price)) {
    Log::Info("Not enough balance for feature upgrade. Cost = " + ToText(price) + "  _props.Balance " + ToText(balance));
    CantUpgrade.Invoke();
    return;
  }
  _props->ChangeBalance(balance - static_cast<float>(price));
  _spec->Upgrade();
  OnUpgraded.Invoke();
}

void UpgradeBase::UpgradeFree() {
  if (_spec == nullptr) {
    return;
  }
  _spec->Upgrade();
  OnUpgraded.Invoke();
}

}  // namespace jg
