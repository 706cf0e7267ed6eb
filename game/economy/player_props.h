#pragma once
// PlayerProps: the property set of a player with fuel. The game does not create it today; its offline
// spec shares the stored state of CanonPlayerProps' offline spec (same prefix).

#include <cstdint>
#include <string_view>

#include "game/economy/specs/fuel.h"
#include "game/economy/specs/offline.h"
#include "game/economy/player_props_base.h"

namespace jg {

class PlayerProps final : public PlayerPropsBase {
 public:
  explicit PlayerProps(std::int64_t defaultBalance);

  // "FUEL" or "OFFLINE"; case matters.
  UpgradeableSpecBase* GetSpecFieldByName(std::string_view specName) override;

 private:
  FuelSpec _fuel;
  OfflineSpec _offline;
};

}  // namespace jg
