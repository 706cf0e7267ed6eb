/*
 * Resolves the button's spec by name once, then turns clicks into purchases and reports the
 * outcome through OnUpgraded or CantUpgrade. UpgradeFree skips the balance check and the charge.
 * An unknown name leaves _spec null, and both entry points then return without an event.
 */
#include "game/economy/upgrade_base.h"

#include <cmath>

#include "game/economy/player_props_base.h"
#include "game/economy/specs/upgradeable_base.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/player_prefs.h"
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
  if (Buy(*_props, *_spec)) {
    OnUpgraded.Invoke();
  } else {
    CantUpgrade.Invoke();
  }
}

bool UpgradeBase::Buy(PlayerPropsBase& props, UpgradeableSpecBase& spec) {
  // A cost of 99.2 is charged as 100, and a balance of exactly 100 is enough.
  const float price = std::ceil(spec.Cost());
  const float balance = props.Balance();
  if (balance < price) {
    Log::Info("Not enough balance for feature upgrade. Cost = " + ToText(price) + "  _props.Balance " +
              ToText(balance));
    return false;
  }
  // Killed half-way, a purchase must leave either nothing or all of it.
  const PlayerPrefs::Batch purchase;
  props.ChangeBalance(balance - price);
  // OnSpecUpgraded is raised inside this call, with the balance already reduced and the batch
  // still open.
  spec.Upgrade();
  return true;
}

void UpgradeBase::UpgradeFree() {
  if (_spec == nullptr) {
    return;
  }
  {
    // The inner scope ends this batch before OnUpgraded is invoked.
    const PlayerPrefs::Batch upgrade;
    _spec->Upgrade();
  }
  OnUpgraded.Invoke();
}

}  // namespace jg
