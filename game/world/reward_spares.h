#pragma once
// RewardSpares: the rewards and enemies that reward tiles made for earlier layouts and no longer use,
// switched off, waiting for a later layout to take them again. The reward strip keeps one for all its
// tiles, so that the sky holds about as many of them as its layouts use; a tile on its own keeps its
// own.

#include <cstddef>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace jg {

class RewardSpares {
 public:
  void Reserve(std::size_t perKind);

  // Switches the object off and keeps it with the others of its kind.
  void PutAway(SceneObject& object);
  // A spare of the kind, still switched off, or nullptr when there is none.
  SceneObject* TakeReward() { return Take(rewards_); }
  SceneObject* TakeEnemy() { return Take(enemies_); }

 private:
  static SceneObject* Take(std::vector<Ref<SceneObject>>& spares);

  std::vector<Ref<SceneObject>> rewards_;
  std::vector<Ref<SceneObject>> enemies_;
};

}  // namespace jg
