#pragma once
// RewardPopAndOfRound: records every reward the player collects and hands the round over from the
// return to the end-of-round sequence. It can also replay the round's rewards as fading pop-ups, newest
// first, before handing over (ShowCollectedCoroutine); the round itself goes straight on.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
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
  static constexpr float kPopIntervalSeconds = 0.5f;

  // Set in the scene: the pop-up (a picture, an animator and a RewardPop); it places itself.
  const Template* RewardPopPrefab = nullptr;
  std::vector<RewardData> _collectedRewards;

  void OnCreate() override;
  void OnFirstFrame() override;
  void ShowCollected();
  // Start it on this component; it continues the round once the record is empty.
  Routine ShowCollectedCoroutine();

 private:
  void OnRewardCollected(Reward& reward);
  void ShowPop(const RewardData& entry);
};

}  // namespace jg
