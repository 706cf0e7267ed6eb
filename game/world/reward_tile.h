#pragma once
// RewardTile: one screen-high stretch of sky. When made, and whenever it is reset, it fills a column
// of slots 3 units apart with rewards, special rewards and enemies at random places across the
// screen; they ride along when the reward strip moves the tile.
//
// A reset keeps what the old layout held: its rewards and enemies are switched off and kept as spares
// (the strip's, for all its tiles), the new layout takes spares and sets each up as a new one would
// start, and only a layout that finds no spare of a kind makes a new one. The strip resets a tile
// every frame for a while at the end of each round, and those frames then touch no heap.

#include <memory>
#include <vector>

#include "game/world/reward_spares.h"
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

  // Lays the tile out again where the tile and the camera now stand, taking back what it made before.
  void ResetTile();
  // ResetTile in two steps, as the strip resets its tiles: the new layout now, taken from what
  // earlier layouts left, while the old one stays until LetOldLayoutGo at the end of the frame, as
  // if it were destroyed then. Physics meets the new colliders and loses the old ones when and in
  // the order it did when a reset made new objects and destroyed the old ones, so it finds the same
  // contacts in the same order. A layout not let go is let go by the next reset.
  void LayOutAgain();
  void LetOldLayoutGo();
  // One slot: nothing, an enemy or a reward at (x, y), made a child of the tile.
  SceneObject* SpawnReward(float x, float y);

 private:
  void GenerateTile();
  SceneObject* SpawnEnemy(float x, float y);
  SceneObject* SpawnOrdinaryOrSpecial(float x, float y, bool special);
  // Switches off everything a layout held and keeps it, by kind, for the next one.
  void PutAway(std::vector<Ref<SceneObject>>& layout);
  // A reward or an enemy at `at`, made a child of the tile: a spare when there is one, else a new one.
  SceneObject& Place(const Template& recipe, SceneObject* spare, Vector3 at);
  // The strip's spares when the tile is one of a strip's, else its own.
  RewardSpares& Spares();

  RewardSpares _ownSpares;
  // The layout being replaced, while the new one is laid out.
  std::vector<Ref<SceneObject>> _leaving;

  // Half the height of the slot range, taken at the first layout.
  float _slotHalfSpan = 0.0f;
  bool _slotHalfSpanKnown = false;
};

}  // namespace jg
