#pragma once
// Enemy: marks an enemy in the sky. It does nothing by itself: the player's contact handler knows an
// enemy by its object's name and switches off its collider once it has been hit.

#include "platform/core/component.h"

namespace jg {

class Enemy : public Component {};

}  // namespace jg
