/*
 * Feeds the shared upgrade logic a key prefix, defaults and tables, with linear or multiplying
 * growth chosen by the caller.
 */
#pragma once
// StorageSpec: how many rewards one round can carry.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/economy/specs/upgradeable_base.h"

namespace jg {

class StorageSpec final : public UpgradeableSpecBase {
 public:
  static constexpr std::string_view SpecName = "STORAGE";
  // An upgrade rounds the new cost up to a whole number: a factor of 1.5 turns 163 into 244.5,
  // which ends up stored as 245.
  static constexpr float kDefaultCost = 163.0f;
  static constexpr float kDefaultSpecValue = 5.0f;

  StorageSpec(std::vector<float> upgradesIncrements, std::vector<float> costIncrements, bool isLinearUpgrade)
      : UpgradeableSpecBase({SpecName, kDefaultCost, kDefaultSpecValue}, std::move(upgradesIncrements),
                            std::move(costIncrements), isLinearUpgrade) {}

  std::string SpecPrefix() const override { return std::string(SpecName); }
  float DefaultCost() const override { return kDefaultCost; }
  float DefaultSpecValue() const override { return kDefaultSpecValue; }
};

}  // namespace jg
