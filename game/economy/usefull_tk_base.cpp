/*
 * Looks the player up once and caches it with a borrowed pointer to its property set, which stays
 * null until InitComps has run.
 */
#include "game/economy/usefull_tk_base.h"

#include "game/economy/player_lookup.h"
#include "game/player/player_base.h"

namespace jg {

void UsefullTKBase::InitComps() {
  PlayerBase& player = FindPlayerBase(GetEngine());
  _player = player;
  _props = player.Props.get();
}

}  // namespace jg
