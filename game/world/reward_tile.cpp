#include "game/world/reward_tile.h"

#include "game/flow/utils.h"
#include "game/world/reward.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/sprite_renderer.h"

namespace jg {

void RewardTile::GenerateTile() {
  const float d = rewardPrefabPicture ? rewardPrefabPicture->WorldSize().x / 2.0f : 0.0f;
  const Vector3 corner = Utils::StageWorldDimensions();
  const float screenRight = corner.x;
  const float s = corner.y;
  const float y0 = Object().Position().y;
  TileHeight = (y0 + s) - (y0 - s);
  // Accumulated in float like the slots always were, so the top slot lands where it always did.
  for (float y = y0 - s; y <= y0 + s; y += Step) {
    const float x = Random::Range(d - screenRight, screenRight - d);
    rewards.emplace_back(SpawnReward(x, y));
  }
}

SceneObject* RewardTile::SpawnReward(float x, float y) {
  const float u1 = Random::Range(0.0f, 1.0f);
  if (static_cast<double>(u1) <= kEmptyChance) {
    return nullptr;
  }
  const float u2 = Random::Range(0.0f, 1.0f);
  const float u3 = Random::Range(0.0f, 1.0f);
  if (static_cast<double>(u2) <= kEnemyChance) {
    if (enemyPrefab == nullptr) {
      return nullptr;
    }
    SceneObject& enemy = GetEngine().Instantiate(*enemyPrefab, {x, y, -1.0f}, &Object());
    enemy.SetName("Enemy_");
    return &enemy;
  }
  if (rewardPrefab == nullptr) {
    return nullptr;
  }
  return &SpawnOrdinaryOrSpecial(x, y, static_cast<double>(u3) < kSpecialChance);
}

SceneObject& RewardTile::SpawnOrdinaryOrSpecial(float x, float y, bool special) {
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
  return object;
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
