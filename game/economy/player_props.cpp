/*
 * Builds two specs from fixed upgrade tables and lends out pointers to them that live as long as
 * the set.
 */
#include "game/economy/player_props.h"

namespace jg {

// Fuel multiplies by its steps while offline adds them: 4 + 2.0 gives 6.
PlayerProps::PlayerProps(std::int64_t defaultBalance)
    : PlayerPropsBase(defaultBalance),
      _fuel({1.5f, 1.3f, 1.1f, 1.02f}, {1.5f, 1.3f, 1.1f, 1.02f}),
      _offline({2.0f, 1.3f, 1.1f, 1.02f}, {1.5f, 1.3f, 1.1f, 1.02f}, /*isLinearUpgrade=*/true) {}

UpgradeableSpecBase* PlayerProps::GetSpecFieldByName(std::string_view specName) {
  if (specName == FuelSpec::SpecName) {
    return &_fuel;
  }
  if (specName == OfflineSpec::SpecName) {
    return &_offline;
  }
  return nullptr;
}

}  // namespace jg
