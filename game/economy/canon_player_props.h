#pragma once
// CanonPlayerProps: the property set of the game's player: balance, launch height, round storage and
// offline earnings. Every purchase adds a fixed step and raises that spec's price by 17 %.

#include <cstdint>
#include <string_view>

#include "game/economy/specs/height.h"
#include "game/economy/specs/offline.h"
#include "game/economy/player_props_base.h"
#include "game/economy/specs/storage.h"

namespace jg {

class CanonPlayerProps final : public PlayerPropsBase {
 public:
  explicit CanonPlayerProps(std::int64_t defaultBalance);

  // "HEIGHT", "STORAGE" or "OFFLINE"; case matters.
  UpgradeableSpecBase* GetSpecFieldByName(std::string_view specName) override;

 private:
  HeightSpec _height;
  StorageSpec _storage;
  OfflineSpec _offline;
};

}  // namespace jg
