#include "game/world/reward_spares.h"

#include "game/world/enemy.h"

namespace jg {

void RewardSpares::Reserve(std::size_t perKind) {
  rewards_.reserve(perKind);
  enemies_.reserve(perKind);
}

void RewardSpares::PutAway(SceneObject& object) {
  object.SetActive(false);
  (object.GetComponent<Enemy>() != nullptr ? enemies_ : rewards_).emplace_back(object);
}

SceneObject* RewardSpares::Take(std::vector<Ref<SceneObject>>& spares) {
  // Whatever went meanwhile (with its tile, or the scene) is passed over.
  while (!spares.empty()) {
    SceneObject* spare = spares.back().Get();
    spares.pop_back();
    if (spare != nullptr && !spare->IsDestroyRequested()) {
      return spare;
    }
  }
  return nullptr;
}

}  // namespace jg
