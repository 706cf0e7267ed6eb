#pragma once
// RewardPopAndOfRound: records every reward the player collects and hands the round over from the
// return to the end-of-round sequence.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/render/sprite.h"

namespace jg {

class Reward;

struct RewardData {
  std::shared_ptr<const jg::Sprite> Sprite;
  int Amount = 0;
};

class RewardPopAndOfRound : public Component, public SingleInstance<RewardPopAndOfRound> {
 public:
  std::vector<RewardData> _collectedRewards;

  void OnCreate() override { ClaimInstance(*this); }
  void OnFirstFrame() override;
  void ShowCollected();

 private:
  void OnRewardCollected(Reward& reward);
};

}  // namespace jg
