/*
 * Finds the tagged object, then the PlayerBase on it, and throws a separate message for each
 * failure, so callers get a reference and need no null check.
 */
#include "game/economy/player_lookup.h"

#include "game/player/player_base.h"
#include "platform/core/setup_error.h"

namespace jg {

PlayerBase& FindPlayerBase(const Engine& engine) {
  SceneObject* tagged = engine.FindWithTag(PlayerBase::kTag);
  if (tagged == nullptr) {
    throw MissingComponentError("Missing game object with 'player' tag");
  }
  auto* player = tagged->GetComponent<PlayerBase>();
  if (player == nullptr) {
    throw MissingComponentError("Missing game object with PlayerBase script");
  }
  return *player;
}

}  // namespace jg
