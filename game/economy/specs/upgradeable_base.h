#pragma once
// UpgradeableSpecBase: one persistent, upgradeable stat of the player (launch height, storage, offline
// earnings, fuel): its value and the price of its next upgrade, both kept in the preference store under
// keys made of the spec's prefix and a suffix ("HEIGHTSPEC_VALUE", "HEIGHTCOST").
//
// An upgrade adds the step (linear spec) or multiplies by it (exponential spec), multiplies the cost by
// the cost factor, rounds both up to whole numbers and raises OnSpecUpgraded. The upgrade count picks
// the entry of both tables; past the end the last entries repeat.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/multicast.h"

namespace jg {

class UpgradeableSpecBase {
 public:
  // The constants a subclass gives its base; the same ones its SpecPrefix/DefaultCost/
  // DefaultSpecValue return. The base needs them while it is being built, before those calls dispatch
  // to the subclass.
  struct Identity {
    std::string_view prefix;
    float defaultCost;
    float defaultSpecValue;
  };

  static constexpr std::string_view CostKey = "COST";
  static constexpr std::string_view SpecKey = "SPEC_VALUE";

  UpgradeableSpecBase(const UpgradeableSpecBase&) = delete;
  UpgradeableSpecBase& operator=(const UpgradeableSpecBase&) = delete;
  virtual ~UpgradeableSpecBase() = default;

  // Raised at the end of every upgrade with the new, rounded value and cost.
  Multicast<float, float> OnSpecUpgraded;

  float Cost() const { return _cost; }
  // Stores the cost at once, then holds it.
  void SetCost(float cost);
  float SpecValue() const { return _specValue; }
  // Stores the value at once, then holds it.
  void SetSpecValue(float specValue);

  // The value and the cost rounded up; outside the int range they saturate at its ends.
  int GetSpecIntValue() const;
  // The price buyers charge.
  int GetCostIntValue() const;

  std::string GetKey(std::string_view key) const;

  // One upgrade step. Does not look at the balance: buyers charge the price before they call it.
  void Upgrade();

  // Constants of the subclass.
  virtual std::string SpecPrefix() const = 0;
  virtual float DefaultCost() const = 0;
  virtual float DefaultSpecValue() const = 0;

 protected:
  // Loads the stored state. The step table must not be empty and the cost-factor table must be at
  // least as long as the step table.
  UpgradeableSpecBase(const Identity& identity, std::vector<float> upgradesIncrements,
                      std::vector<float> costIncrements, bool isLinearUpgrade);

 private:
  // The count lives under the bare prefix ("FUEL"), where the stat has always read it from; it is also
  // written there, so that a restart carries on along the step table instead of starting it over.
  static constexpr std::string_view _upgradeIncrementsKey = "";

  // Past the end of the step table the count stays on its last entry.
  void ClampUpgradeIncrements();
  void UpgradeValue(float step);
  void UpgradeCost(float factor);
  void SetUpgradeIncrements(int upgradeIncrements);

  int _upgradeIncrements = 0;
  std::vector<float> _upgradesIncrementsArr;
  std::vector<float> _costIncrementsArr;
  float _cost = 0.0f;
  float _specValue = 0.0f;
  bool _isLinearUpgrade = true;
};

}  // namespace jg
