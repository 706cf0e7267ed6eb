#pragma once
// The sky of the game scene: the background strip, the height marks, the reward strip with the
// fixed column of rewards near the ground, and the drifting decorations.

namespace jg {

class Engine;
class RewardLooper;

struct GameSceneSky {
  RewardLooper* rewardLooper = nullptr;
};

// After the camera (the strips read the stage's size) and the player (they follow it).
GameSceneSky BuildGameSceneSky(Engine& engine);

}  // namespace jg
