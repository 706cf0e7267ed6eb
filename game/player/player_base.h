#pragma once
// PlayerBase: what the player's components share, the property set (balance and upgradeable stats).

#include <memory>

#include "game/economy/player_props_base.h"
#include "platform/core/component.h"

namespace jg {

class PlayerBase : public Component {
 public:
  // Owned by the player controller, which creates it; the body's component leaves it empty.
  std::unique_ptr<PlayerPropsBase> Props;
};

}  // namespace jg
