#pragma once
// PlayerBase: what the player's components share, the property set (balance and upgradeable stats).

#include <memory>
#include <string_view>

#include "game/economy/player_props_base.h"
#include "platform/core/component.h"

namespace jg {

class PlayerBase : public Component {
 public:
  // The tag of the player's object: the world's components and the player's UI find it by it.
  static constexpr std::string_view kTag = "Player";

  // Owned by the player controller, which creates it; the body's component leaves it empty.
  std::unique_ptr<PlayerPropsBase> Props;
};

}  // namespace jg
