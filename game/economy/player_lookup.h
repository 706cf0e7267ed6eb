#pragma once
// The first-frame look-up every player-facing UI component does: the object tagged "Player" and its
// PlayerBase, with the fixed messages of the set-up errors.

#include "platform/core/engine.h"

namespace jg {

class PlayerBase;

// Throws MissingComponentError when the tagged object or its PlayerBase is missing.
PlayerBase& FindPlayerBase(const Engine& engine);

}  // namespace jg
