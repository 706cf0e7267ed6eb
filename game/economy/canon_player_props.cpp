/*
 * Builds the three upgradeable specs with one shared price growth factor and finds them by exact
 * name.
 */
#include "game/economy/canon_player_props.h"

namespace jg {
namespace {

constexpr float kPriceGrowth = 1.17f;

}  // namespace

CanonPlayerProps::CanonPlayerProps(std::int64_t defaultBalance)
    : PlayerPropsBase(defaultBalance),
      _height({10.0f}, {kPriceGrowth}, /*isLinearUpgrade=*/true),
      _storage({1.0f}, {kPriceGrowth}, /*isLinearUpgrade=*/true),
      _offline({2.0f}, {kPriceGrowth}, /*isLinearUpgrade=*/true) {}

// The pointer leads into this object and must not outlive it; an unknown name, such as "height" in
// lower case, gives null.
UpgradeableSpecBase* CanonPlayerProps::GetSpecFieldByName(std::string_view specName) {
  if (specName == HeightSpec::SpecName) {
    return &_height;
  }
  if (specName == StorageSpec::SpecName) {
    return &_storage;
  }
  if (specName == OfflineSpec::SpecName) {
    return &_offline;
  }
  return nullptr;
}

}  // namespace jg
