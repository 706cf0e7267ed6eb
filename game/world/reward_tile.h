#pragma once
// RewardTile: one screen-high stretch of sky. When made, and whenever it is reset, it fills a column
// of slots 3 units apart with rewards, special rewards and enemies at random places across the
// screen; they ride along when the reward strip moves the tile.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"

namespace jg {

class RewardTile : public Component {
 public:
  static constexpr float Step = 3.0f;
  static constexpr double kEmptyChance = 0.1;
  static constexpr double kEnemyChance = 0.06;
  static constexpr double kSpecialChance = 0.1;

  // Set in the scene.
  const Template* rewardPrefab = nullptr;
  const Template* enemyPrefab = nullptr;
  // The picture the reward template is made with; half its width keeps rewards inside the screen.
  std::shared_ptr<const Sprite> rewardPrefabPicture;
  std::vector<std::shared_ptr<const Sprite>> Sprites;
  std::shared_ptr<const Sprite> SpecialSprite;

  enum class SlotKind { Empty, Enemy, SpecialReward, Reward };
  // What a slot becomes from its three draws, each compared in double precision.
  static SlotKind SlotKindFor(float u1, float u2, float u3);
  // How many slots, Step apart from bottom, fit at or below top (0 for an empty or broken range); a
  // column whose float y stops growing ends at the slot where it stopped.
  static int SlotCount(float bottom, float top);

  // One entry per slot, bottom to top; an empty slot is an empty Ref.
  std::vector<Ref<SceneObject>> rewards;
  float TileHeight = 0.0f;

  void OnCreate() override { GenerateTile(); }

  // Destroys what the tile made and lays it out again where the tile and the camera now stand.
  void ResetTile();
  // One slot: nothing, an enemy or a reward at (x, y), made a child of the tile.
  SceneObject* SpawnReward(float x, float y);

 private:
  void GenerateTile();
  SceneObject* SpawnEnemy(float x, float y);
  SceneObject* SpawnOrdinaryOrSpecial(float x, float y, bool special);

  // Half the height of the slot range, taken at the first layout.
  float _slotHalfSpan = 0.0f;
  bool _slotHalfSpanKnown = false;
};

}  // namespace jg
