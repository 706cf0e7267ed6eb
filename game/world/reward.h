#pragma once
// Reward: a collectible in the sky. Its value follows the height at which it was last seen; when the
// player eats it, it bursts its value as text, hides for 5 seconds and comes back.

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace jg {

class Reward : public Component {
 public:
  static constexpr float kHiddenSeconds = 5.0f;
  static constexpr float kBurstSeconds = 3.0f;

  // Set in the scene: the value-burst template (a text among its children).
  const Template* RewardTextExplosionPrefab = nullptr;
  int RewardAmount = 0;

  // The value at a world height: 20 per whole 200 units, at least 20, doubled when special.
  static int ValueAtHeight(float worldY, int multiplier);

  bool IsSpecial() const { return _isSpecial; }
  void SetIsSpecial(bool special);

  void OnBecameVisible() override { CalculateRewardValue(); }
  void InitializeCollectedText();
  void HandleHideReward();
  void ShowReward();

 private:
  void CalculateRewardValue();
  void SetMarkerActive(bool active);
  void SetPictureEnabled(bool enabled);

  int _rewardMulti = 1;
  bool _isSpecial = false;
};

}  // namespace jg
