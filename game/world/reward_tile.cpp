#include "game/world/reward_tile.h"

#include <cmath>
#include <utility>

#include "game/flow/utils.h"
#include "game/world/reward.h"
#include "game/world/reward_looper.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"

namespace jg {

void RewardTile::GenerateTile() {
  const float d = rewardPrefabPicture ? rewardPrefabPicture->WorldSize().x / 2.0f : 0.0f;
  const Vector3 corner = Utils::StageWorldDimensions();
  const float screenRight = corner.x;
  // The corner's height as the camera stood when the tile was made (at rest, as the strip is set up)
  // and kept for every reset: read afresh at the end of a round, with the camera still high, it made
  // each tile hundreds of screens tall and late rounds filled the sky with millions of objects.
  if (!_slotHalfSpanKnown) {
    _slotHalfSpan = corner.y;
    _slotHalfSpanKnown = true;
  }
  const float s = _slotHalfSpan;
  const float y0 = Object().Position().y;
  const float bottom = y0 - s;
  const float top = y0 + s;
  TileHeight = top - bottom;
  const int slots = SlotCount(bottom, top);
  rewards.reserve(rewards.size() + static_cast<std::size_t>(slots));
  _leaving.reserve(static_cast<std::size_t>(slots));
  // Accumulated in float like the slots always were, so every slot lands where it always did.
  float y = bottom;
  for (int slot = 0; slot < slots; ++slot, y += Step) {
    const float x = Random::Range(d - screenRight, screenRight - d);
    rewards.emplace_back(SpawnReward(x, y));
  }
}

int RewardTile::SlotCount(float bottom, float top) {
  if (!std::isfinite(bottom) || !std::isfinite(top)) {
    return 0;
  }
  // Counted on an integer, stepping the float the way the slots are placed: far up, adding the step
  // to a float y gives y back, and the column ends there instead of never.
  int count = 0;
  for (float y = bottom; y <= top; ++count) {
    const float next = y + Step;
    if (next == y) {
      return count + 1;
    }
    y = next;
  }
  return count;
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
  SceneObject& enemy = Place(*enemyPrefab, Spares().TakeEnemy(), {x, y, -1.0f});
  enemy.SetName("Enemy_");
  return &enemy;
}

SceneObject* RewardTile::SpawnOrdinaryOrSpecial(float x, float y, bool special) {
  if (rewardPrefab == nullptr) {
    return nullptr;
  }
  SceneObject& object = Place(*rewardPrefab, Spares().TakeReward(), {x, y, -1.0f});
  SpriteRenderer* picture = object.GetComponent<SpriteRenderer>();
  // With no pictures listed the template keeps its own; there is no index to draw.
  if (picture != nullptr && !Sprites.empty()) {
    picture->sprite = Sprites[static_cast<std::size_t>(Random::Range(0, static_cast<int>(Sprites.size())))];
  }
  Reward* reward = object.GetComponent<Reward>();
  if (special) {
    if (picture != nullptr && SpecialSprite) {
      picture->sprite = SpecialSprite;
    }
    if (reward != nullptr) {
      reward->SetIsSpecial(true);
    }
  }
  if (reward != nullptr) {
    reward->ValueIfStillInSight();
  }
  object.SetName("Reward_");
  return &object;
}

void RewardTile::ResetTile() {
  LayOutAgain();
  LetOldLayoutGo();
}

void RewardTile::LayOutAgain() {
  LetOldLayoutGo();  // one left over from a reset that was not finished
  std::swap(rewards, _leaving);
  GenerateTile();
}

void RewardTile::LetOldLayoutGo() { PutAway(_leaving); }

void RewardTile::PutAway(std::vector<Ref<SceneObject>>& layout) {
  // Switched off in slot order, as destroying them did: their colliders leave physics in that order.
  RewardSpares& spares = Spares();
  for (const Ref<SceneObject>& spawned : layout) {
    if (spawned) {
      spares.PutAway(*spawned);
    }
  }
  layout.clear();
}

SceneObject& RewardTile::Place(const Template& recipe, SceneObject* spare, Vector3 at) {
  if (spare == nullptr) {
    return GetEngine().Instantiate(recipe, at, &Object());
  }
  spare->SetParent(&Object());  // it may come from another tile of the strip
  spare->SetPosition(at);
  // As a new one starts: a reward shown, ordinary and waiting for nothing; a hit enemy's collider back.
  if (Reward* reward = spare->GetComponent<Reward>()) {
    reward->Rearm();
  }
  if (Collider* collider = spare->GetComponent<Collider>()) {
    collider->SetEnabled(true);
  }
  spare->SetActive(true);
  return *spare;
}

RewardSpares& RewardTile::Spares() {
  const SceneObject* parent = Object().Parent();
  RewardLooper* strip = parent != nullptr ? parent->GetComponent<RewardLooper>() : nullptr;
  return strip != nullptr ? strip->Spares() : _ownSpares;
}

}  // namespace jg
