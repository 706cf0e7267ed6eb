/*
 * Gives the shared upgrade logic a key prefix and starting numbers, and fixes growth to
 * multiplication.
 */
#pragma once
// FuelSpec: the fuel of the alternative player set; it always grows by factors.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/economy/specs/upgradeable_base.h"

namespace jg {

class FuelSpec final : public UpgradeableSpecBase {
 public:
  // Doubles as the look-up name and the stored-key prefix (FUELCOST), so a changed name would lose
  // saved progress.
  static constexpr std::string_view SpecName = "FUEL";
  static constexpr float kDefaultCost = 1000.0f;
  static constexpr float kDefaultSpecValue = 50.0f;

  // A factor of 1.5 takes the value from 50 to 75 and the cost from 1000 to 1500.
  FuelSpec(std::vector<float> upgradesIncrements, std::vector<float> costIncrements)
      : UpgradeableSpecBase({SpecName, kDefaultCost, kDefaultSpecValue}, std::move(upgradesIncrements),
                            std::move(costIncrements), /*isLinearUpgrade=*/false) {}

  std::string SpecPrefix() const override { return std::string(SpecName); }
  float DefaultCost() const override { return kDefaultCost; }
  float DefaultSpecValue() const override { return kDefaultSpecValue; }
};

}  // namespace jg
