#pragma once
// The templates the sky is made of: the rewards and the enemy, the value burst, the reward tile, the
// background piece, the height mark and the pop-ups of the collected-rewards replay. Made once per
// process, on first use (they read the stage's size then), and shared by every game scene.

#include "platform/core/scene.h"

namespace jg {

struct SkyTemplates {
  Template reward;
  Template enemy;
  Template valueBurst;
  Template rewardTile;
  Template backgroundPiece;
  Template heightMark;
  Template rewardPop;
  Template rewardPopText;
};

// The width of the height mark's rectangle: the label sits in its middle, by the screen's left edge.
inline constexpr float kHeightMarkRectWidth = 1.0f;

const SkyTemplates& GetSkyTemplates();

}  // namespace jg
