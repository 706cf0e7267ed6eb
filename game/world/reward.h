#pragma once
// Reward: a collectible in the sky. Its value follows the height at which it was last seen; when the
// player eats it, it bursts its value as text, hides for 5 seconds and comes back.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"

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

  void OnCreate() override;
  void OnBecameVisible() override { CalculateRewardValue(); }
  void InitializeCollectedText();
  void HandleHideReward();
  void ShowReward();
  // Back to how a new reward starts, for a tile that lays it out again where it now stands (its
  // object switched off): ordinary, shown in the template's picture, with nothing scheduled.
  void Rearm();
  // A new reward takes its value when it is first seen. One laid out again while in sight is not
  // seen anew, so once it is set up it takes the value of where it now stands.
  void ValueIfStillInSight();

 private:
  void CalculateRewardValue();
  void SetMarkerActive(bool active);
  void SetPictureEnabled(bool enabled);

  int _rewardMulti = 1;
  bool _isSpecial = false;
  std::shared_ptr<const Sprite> _templatePicture;  // what the picture showed when the reward was made
};

}  // namespace jg
