#pragma once
// RoundEndInterHandler: the interstitial pacing of the payout panel without its payout, for a scene
// that wants interstitials on its own decline button. It pays, plays and hides nothing.

#include "game/screens/inter_pacing.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace jg {

class QelAdBase;
class QelManager;
class QelRvButton;

class RoundEndInterHandler : public Component {
 public:
  Ref<QelRvButton> rvButton;  // set in the scene

  void NoThanksPressed();

  int TotalRewardCollected() const { return _totalRewardCollected; }
  int NumOfRoundsBeforeInter() const { return _numOfRoundsBeforeInter; }
  const InterPacing& Pacing() const { return _pacing; }

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void OnRvShown(bool shouldGiveReward, int rewardMultiplier);
  void OnInterClosed();
  bool InterIsReady() const;

  Ref<QelManager> _qelManager;
  Ref<QelAdBase> _inter;
  int _totalRewardCollected = 0;
  InterPacing _pacing;
  int _numOfRoundsBeforeInter = 0;
};

}  // namespace jg
