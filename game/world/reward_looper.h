#pragma once
// RewardLooper: the sky's reward tiles, 151 of them stacked one screen apart, following the player.
// Tiles carry their rewards and enemies with them when they move; they are laid out afresh only by
// ResetTiles at the end of a round.

#include <cstddef>

#include "game/world/piece_strip.h"
#include "game/world/reward_spares.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace jg {

class RewardLooper : public Component {
 public:
  static constexpr float Step = 2.0f;
  static constexpr int kTileCount = 151;
  static constexpr int kCenterIndex = 75;
  static constexpr int kMaxMovesPerFrame = 10001;
  // Below this height the strip rests, and no tile is moved down to it.
  static constexpr float kLowerLimit = 10.0f;
  // Spares held at once: about one tile's layout, and what the luck of the draws adds over the rounds.
  static constexpr std::size_t kSpareRoomPerKind = 64;

  // Set in the scene: the tile template (it carries a RewardTile).
  const Template* rewardTilePrefab = nullptr;
  Vector3 lastPersonRecord;

  void OnFirstFrame() override;
  void OnFrame() override;

  // Regenerates every tile, one per frame, bottom to top, over a copy of the strip taken at the start.
  // The caller owns the routine (the round sequencer starts it).
  Routine ResetTiles();

  float Spacing() const { return _spacing; }
  const PieceStrip<Ref<SceneObject>>& Strip() const { return _cameraFollowList; }
  // What the tiles' layouts no longer use, for any tile's next layout.
  RewardSpares& Spares() { return _spares; }

 private:
  void BuildStrip(Vector3 playerPosition);

  PieceStrip<Ref<SceneObject>> _cameraFollowList;
  float _spacing = 0.0f;
  RewardSpares _spares;
};

}  // namespace jg
