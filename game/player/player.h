#pragma once
// Player: a second kind of player with nothing of its own; nothing in the game uses it.

#include "game/player/player_base.h"

namespace jg {

class Player : public PlayerBase {};

}  // namespace jg
