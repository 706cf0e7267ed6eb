#include "game/world/reward_tile.h"

#include <cmath>

#include "game/flow/utils.h"
#include "game/world/reward.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/sprite_renderer.h"

namespace jg {

void RewardTile::GenerateTile() {
  const float d = rewardPrefabPicture ? rewardPrefabPicture->WorldSize().x / 2.0f : 0.0f;
  const float screenRight = Utils::StageWorldDimensions().x;
  // Half the visible height, not the corner's world height: a tile reset while the camera stands high
  // must still span one screen, or late rounds fill the sky with thousands of slots per tile.
  const float s = Utils::VisibleHalfHeight();
  const float y0 = Object().Position().y;
  const float bottom = y0 - s;
  const float top = y0 + s;
  TileHeight = top - bottom;
  const int slots = SlotCount(bottom, top);
  rewards.reserve(rewards.size() + static_cast<std::size_t>(slots));
  for (int slot = 0; slot < slots; ++slot) {
    const float y = bottom + static_cast<float>(slot) * Step;
    const float x = Random::Range(d - screenRight, screenRight - d);
    rewards.emplace_back(SpawnReward(x, y));
  }
}

int RewardTile::SlotCount(float bottom, float top) {
  // Counted on an integer: far up, adding the step to a float y no longer changes it.
  const double span = static_cast<double>(top) - static_cast<double>(bottom);
  if (!(span >= 0.0) || !std::isfinite(span)) {
    return 0;
  }
  return static_cast<int>(std::floor(span / static_cast<double>(Step))) + 1;
}

RewardTile::SlotKind RewardTile::SlotKindFor(float u1, float u2, float u3) {
  if (static_cast<double>(u1) <= kEmptyChance) {
    return SlotKind::Empty;
  }
  if (static_cast<double>(u2) <= kEnemyChance) {
    return SlotKind::Enemy;
  }
  return static_cast<double>(u3) < kSpecialChance ? SlotKind::SpecialReward : SlotKind::Reward;
}

SceneObject* RewardTile::SpawnReward(float x, float y) {
  const float u1 = Random::Range(0.0f, 1.0f);
  if (SlotKindFor(u1, 1.0f, 1.0f) == SlotKind::Empty) {
    return nullptr;
  }
  // Both drawn before anything is made, whatever the slot turns out to be.
  const float u2 = Random::Range(0.0f, 1.0f);
  const float u3 = Random::Range(0.0f, 1.0f);
  switch (SlotKindFor(u1, u2, u3)) {
    case SlotKind::Empty: return nullptr;
    case SlotKind::Enemy: return SpawnEnemy(x, y);
    case SlotKind::SpecialReward: return SpawnOrdinaryOrSpecial(x, y, true);
    case SlotKind::Reward: return SpawnOrdinaryOrSpecial(x, y, false);
  }
  return nullptr;
}

SceneObject* RewardTile::SpawnEnemy(float x, float y) {
  if (enemyPrefab == nullptr) {
    return nullptr;
  }
  SceneObject& enemy = GetEngine().Instantiate(*enemyPrefab, {x, y, -1.0f}, &Object());
  enemy.SetName("Enemy_");
  return &enemy;
}

SceneObject* RewardTile::SpawnOrdinaryOrSpecial(float x, float y, bool special) {
  if (rewardPrefab == nullptr) {
    return nullptr;
  }
  SceneObject& object = GetEngine().Instantiate(*rewardPrefab, {x, y, -1.0f}, &Object());
  SpriteRenderer* picture = object.GetComponent<SpriteRenderer>();
  // With no pictures listed the template keeps its own; there is no index to draw.
  if (picture != nullptr && !Sprites.empty()) {
    picture->sprite = Sprites[static_cast<std::size_t>(Random::Range(0, static_cast<int>(Sprites.size())))];
  }
  if (special) {
    if (picture != nullptr && SpecialSprite) {
      picture->sprite = SpecialSprite;
    }
    if (Reward* reward = object.GetComponent<Reward>()) {
      reward->SetIsSpecial(true);
    }
  }
  object.SetName("Reward_");
  return &object;
}

void RewardTile::ResetTile() {
  for (const Ref<SceneObject>& spawned : rewards) {
    if (spawned) {
      GetEngine().Destroy(*spawned);
    }
  }
  rewards.clear();
  GenerateTile();
}

}  // namespace jg
