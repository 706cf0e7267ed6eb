/*
 * Fills a column of slots upward, leaving each one empty or giving it an enemy or a reward at a
 * random x. RegenerateAllRewards first destroys what it made before, then keeps a reference to
 * each object SpawnSlot returns. Empty slots leave no entry, so an index in the list is not a slot
 * number.
 */
#include "game/world/reward_spawner.h"

#include <string>

#include "game/flow/utils.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/sprite_renderer.h"

namespace jg {

void RewardSpawner::RegenerateAllRewards() {
  for (const Ref<SceneObject>& spawned : _spawnedObjects) {
    if (spawned) {
      GetEngine().Destroy(*spawned);
    }
  }
  _spawnedObjects.clear();
  const float screenRight = Utils::StageWorldDimensions().x;
  for (int i = 0; i < kSlotEnd; i += kSlotStep) {
    if (SceneObject* spawned = SpawnSlot(i, screenRight)) {
      _spawnedObjects.emplace_back(spawned);
    }
  }
}

SceneObject* RewardSpawner::SpawnSlot(int slot, float screenRight) {
  const float u1 = Random::Range(0.0f, 1.0f);
  // Compared as double: a draw of exactly 0.3f lies slightly above 0.3 and is not empty.
  if (static_cast<double>(u1) <= kEmptyChance) {
    return nullptr;
  }
  const float u2 = Random::Range(0.0f, 1.0f);
  const float x = Random::Range(-screenRight, screenRight);
  const Vector3 at{x, static_cast<float>(slot) + kBaseHeight, -1.0f};
  // Reached only by slots that are not empty, so with even draws about 0.7 * 0.05, or 3.5%, of all
  // slots hold an enemy.
  if (static_cast<double>(u2) <= kEnemyChance) {
    if (EnemyPrefab == nullptr) {
      return nullptr;
    }
    SceneObject& enemy = GetEngine().Instantiate(*EnemyPrefab, at, &Object());
    enemy.SetName("Enemy_" + std::to_string(slot));
    return &enemy;
  }
  if (RewardPrefab == nullptr) {
    return nullptr;
  }
  SceneObject& reward = GetEngine().Instantiate(*RewardPrefab, at, &Object());
  SpriteRenderer* picture = reward.GetComponent<SpriteRenderer>();
  if (picture != nullptr && !Sprites.empty()) {
    picture->sprite = Sprites[static_cast<std::size_t>(Random::Range(0, static_cast<int>(Sprites.size())))];
  }
  reward.SetName("Reward_" + std::to_string(slot));
  return &reward;
}

}  // namespace jg
