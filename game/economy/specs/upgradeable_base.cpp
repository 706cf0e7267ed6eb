#include "game/economy/specs/upgradeable_base.h"

#include "game/economy/saturating_int.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/player_prefs.h"

namespace jg {
namespace {

std::string JoinKey(std::string_view prefix, std::string_view key) {
  std::string joined(prefix);
  joined += key;
  return joined;
}

// The stored float, or the default when it is absent or not a sound value of its kind (with a warning).
template <class IsSound>
float LoadChecked(const std::string& key, float defaultValue, IsSound isSound, std::string_view what) {
  const float stored = PlayerPrefs::GetFloat(key, defaultValue);
  if (isSound(stored)) {
    return stored;
  }
  Log::Warning("Stored \"" + key + "\" is " + ToText(stored) + ", which is not " + std::string(what) +
               "; using the default " + ToText(defaultValue));
  return defaultValue;
}

}  // namespace

UpgradeableSpecBase::UpgradeableSpecBase(const Identity& identity, std::vector<float> upgradesIncrements,
                                         std::vector<float> costIncrements, bool isLinearUpgrade)
    : _upgradesIncrementsArr(std::move(upgradesIncrements)),
      _costIncrementsArr(std::move(costIncrements)),
      _isLinearUpgrade(isLinearUpgrade) {
  assert(!_upgradesIncrementsArr.empty() && _costIncrementsArr.size() >= _upgradesIncrementsArr.size());
  // A price of 0 or less would make every later price 0 too, and a negative one pays the buyer.
  _cost = LoadChecked(
      JoinKey(identity.prefix, CostKey), identity.defaultCost, [](float cost) { return cost > 0.0f; }, "a price");
  _specValue = LoadChecked(
      JoinKey(identity.prefix, SpecKey), identity.defaultSpecValue, [](float value) { return value >= 0.0f; },
      "a stat value");
  // A negative count can only come from a damaged store; it would index before the tables.
  _upgradeIncrements = std::max(0, PlayerPrefs::GetInt(JoinKey(identity.prefix, _upgradeIncrementsKey), 0));
}

void UpgradeableSpecBase::SetCost(float cost) {
  PlayerPrefs::SetFloat(GetKey(CostKey), cost);
  _cost = cost;
}

void UpgradeableSpecBase::SetSpecValue(float specValue) {
  PlayerPrefs::SetFloat(GetKey(SpecKey), specValue);
  _specValue = specValue;
}

void UpgradeableSpecBase::SetUpgradeIncrements(int upgradeIncrements) {
  PlayerPrefs::SetInt(GetKey(_upgradeIncrementsKey), upgradeIncrements);
  _upgradeIncrements = upgradeIncrements;
}

int UpgradeableSpecBase::GetSpecIntValue() const { return CeilingToInt(_specValue); }

int UpgradeableSpecBase::GetCostIntValue() const { return CeilingToInt(_cost); }

std::string UpgradeableSpecBase::GetKey(std::string_view key) const { return JoinKey(SpecPrefix(), key); }

void UpgradeableSpecBase::Upgrade() {
  {
    // Value, cost and count land together: never a raised value beside the old, cheaper cost.
    const PlayerPrefs::Batch upgrade;
    ClampUpgradeIncrements();
    const auto index = static_cast<std::size_t>(_upgradeIncrements);
    UpgradeValue(_upgradesIncrementsArr[index]);
    UpgradeCost(_costIncrementsArr[index]);
    SetUpgradeIncrements(_upgradeIncrements + 1);
  }
  OnSpecUpgraded.Raise(_specValue, _cost);
}

void UpgradeableSpecBase::ClampUpgradeIncrements() {
  const int lastIndex = static_cast<int>(_upgradesIncrementsArr.size()) - 1;
  if (_upgradeIncrements > lastIndex) {
    _upgradeIncrements = lastIndex;
  }
}

void UpgradeableSpecBase::UpgradeValue(float step) {
  const std::string prefix = SpecPrefix();
  Log::Info(prefix + " SpecValue BEFORE =  " + ToText(_specValue) + ". Inc by *" + ToText(step));
  SetSpecValue(_isLinearUpgrade ? _specValue + step : _specValue * step);
  // Rounded as a float, not through the int: a value past the int range keeps growing.
  SetSpecValue(std::ceil(_specValue));
  Log::Info(prefix + " SpecValue AFTER  =  " + ToText(_specValue));
  Log::Info(prefix + " GetSpecIntValue() =   " + ToText(GetSpecIntValue()));
}

void UpgradeableSpecBase::UpgradeCost(float factor) {
  Log::Info(SpecPrefix() + " Cost BEFORE =  " + ToText(_cost) + ". Inc by *" + ToText(factor));
  SetCost(_cost * factor);
  SetCost(std::ceil(_cost));
}

}  // namespace jg
