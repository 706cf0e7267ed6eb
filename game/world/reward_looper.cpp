#include "game/world/reward_looper.h"

#include <stdexcept>
#include <vector>

#include "game/flow/utils.h"
#include "game/player/canon_player.h"
#include "game/world/reward_tile.h"
#include "game/world/strip_errors.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace jg {

void RewardLooper::OnFirstFrame() {
  const CanonPlayer* player = CanonPlayer::Instance();
  if (rewardTilePrefab == nullptr || player == nullptr) {
    Log::Error("RewardLooper needs a tile template and the player");
    return;
  }
  BuildStrip(player->Object().Position());
}

void RewardLooper::BuildStrip(Vector3 playerPosition) {
  // One tile's slot span, so neighbouring tiles meet end to end.
  _spacing = Step * Utils::StageWorldDimensions().y;
  const Vector3 start{0.0f, playerPosition.y + _spacing, 0.0f};
  for (int k = 0; k < kTileCount; ++k) {
    const Vector3 at{start.x, start.y + static_cast<float>(k) * _spacing, start.z};
    _cameraFollowList.Append(GetEngine().Instantiate(*rewardTilePrefab, at, &Object()));
  }
  _cameraFollowList.SetCenterIndex(kCenterIndex);
  lastPersonRecord = playerPosition;
  _spares.Reserve(kSpareRoomPerKind);
}

void RewardLooper::OnFrame() {
  const CanonPlayer* player = CanonPlayer::Instance();
  if (player == nullptr || _cameraFollowList.Empty()) {
    return;
  }
  const Vector3 followed = player->Object().Position();
  if (followed.y < kLowerLimit) {
    return;
  }
  const SceneObject* center = PieceObject(_cameraFollowList.Center());
  if (center == nullptr) {
    return;
  }
  StripDirection direction = StripDirection::None;
  if (PlaneDistance(followed, lastPersonRecord) > _spacing) {
    direction = followed.y > center->Position().y ? StripDirection::Up : StripDirection::Down;
  }
  const StripOutcome outcome = _cameraFollowList.Follow(followed, direction, _spacing, kMaxMovesPerFrame, kLowerLimit,
                                                        lastPersonRecord, [](const Ref<SceneObject>&) {});
  if (outcome == StripOutcome::OutOfMoves) {
    throw std::runtime_error(StripErrors::For(direction));
  }
}

Routine RewardLooper::ResetTiles() {
  // A copy: tiles the strip moves meanwhile are still each reset exactly once.
  const std::vector<Ref<SceneObject>> tiles(_cameraFollowList.Pieces().begin(), _cameraFollowList.Pieces().end());
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (RewardTile* layout = tiles[i] ? tiles[i]->GetComponent<RewardTile>() : nullptr) {
      layout->LayOutAgain();
      co_await EndOfFrame{};
      // Looked up again: the tile, or its layout, may have gone meanwhile.
      if (RewardTile* stillThere = tiles[i] ? tiles[i]->GetComponent<RewardTile>() : nullptr) {
        stillThere->LetOldLayoutGo();
      }
    }
    if (i + 1 < tiles.size()) {
      // One tile per frame: the wait runs out when this frame is over, whenever in the frame the
      // routine was started (an end-of-frame wait begun mid-frame would end in this same frame).
      co_await NextFrame{};
    }
  }
}

}  // namespace jg
