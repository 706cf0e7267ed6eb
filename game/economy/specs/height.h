/*
 * Supplies a key prefix and starting numbers to the shared upgrade logic and leaves the growth
 * mode to the caller.
 */
#pragma once
// HeightSpec: the launch height in metres; the ascent climbs to its whole value × 10 world units.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/economy/specs/upgradeable_base.h"

namespace jg {

class HeightSpec final : public UpgradeableSpecBase {
 public:
  static constexpr std::string_view SpecName = "HEIGHT";
  static constexpr float kDefaultCost = 100.0f;
  static constexpr float kDefaultSpecValue = 20.0f;

  // The mode decides what a step means: from 20, a step of 2 gives 22 when linear and 40
  // otherwise; the cost is multiplied in both modes.
  HeightSpec(std::vector<float> upgradesIncrements, std::vector<float> costIncrements, bool isLinearUpgrade)
      : UpgradeableSpecBase({SpecName, kDefaultCost, kDefaultSpecValue}, std::move(upgradesIncrements),
                            std::move(costIncrements), isLinearUpgrade) {}

  std::string SpecPrefix() const override { return std::string(SpecName); }
  float DefaultCost() const override { return kDefaultCost; }
  float DefaultSpecValue() const override { return kDefaultSpecValue; }
};

}  // namespace jg
