#pragma once
// RewardSpawner: a fixed column of rewards and enemies near the ground, 100 slots 2 units apart from
// height 10 up, filled once on the first frame. It makes no special rewards.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/single_instance.h"
#include "platform/render/sprite.h"

namespace jg {

class RewardSpawner : public Component, public SingleInstance<RewardSpawner> {
 public:
  static constexpr int kSlotEnd = 200;
  static constexpr int kSlotStep = 2;
  static constexpr float kBaseHeight = 10.0f;
  static constexpr double kEmptyChance = 0.3;
  static constexpr double kEnemyChance = 0.05;

  // Set in the scene.
  const Template* RewardPrefab = nullptr;
  const Template* EnemyPrefab = nullptr;
  std::vector<std::shared_ptr<const Sprite>> Sprites;

  void OnCreate() override { ClaimInstance(*this); }
  void OnFirstFrame() override {
    // A newcomer that gave way is on its way out and fills nothing.
    if (Instance() == this) {
      RegenerateAllRewards();
    }
  }
  void RegenerateAllRewards();

  const std::vector<Ref<SceneObject>>& Spawned() const { return _spawnedObjects; }

 private:
  SceneObject* SpawnSlot(int slot, float screenRight);

  std::vector<Ref<SceneObject>> _spawnedObjects;
};

}  // namespace jg
