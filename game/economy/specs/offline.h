/*
 * Passes its key prefix and defaults to the shared upgrade logic, which loads the saved state
 * during construction.
 */
#pragma once
// OfflineSpec: the offline earnings per minute while the game is closed.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/economy/specs/upgradeable_base.h"

namespace jg {

class OfflineSpec final : public UpgradeableSpecBase {
 public:
  static constexpr std::string_view SpecName = "OFFLINE";
  // Used when the store has no price or an unsound one; a sound saved price wins, so editing this
  // does not change a price already saved.
  static constexpr float kDefaultCost = 100.0f;
  static constexpr float kDefaultSpecValue = 4.0f;

  OfflineSpec(std::vector<float> upgradesIncrements, std::vector<float> costIncrements, bool isLinearUpgrade)
      : UpgradeableSpecBase({SpecName, kDefaultCost, kDefaultSpecValue}, std::move(upgradesIncrements),
                            std::move(costIncrements), isLinearUpgrade) {}

  std::string SpecPrefix() const override { return std::string(SpecName); }
  float DefaultCost() const override { return kDefaultCost; }
  float DefaultSpecValue() const override { return kDefaultSpecValue; }
};

}  // namespace jg
