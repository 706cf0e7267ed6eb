#pragma once
// EndRoundPanel: the payout at the end of a round with a take. It counts the take up on screen, throws
// confetti and plays "win", then pays either the take times (multiplier + 1) for a watched video, in
// two balance changes, or the plain take on a decline. Every so many declines an interstitial comes
// first and the take is paid when it closes. Closing the panel reopens the shop.
//
// The panel's object is inactive until the first payout of the scene; its creation hook runs then.

#include "game/screens/inter_pacing.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace jg {

class QelAdBase;
class QelManager;
class QelRvButton;
class UIText;

class EndRoundPanel : public Component {
 public:
  // Set in the scene.
  Ref<UIText> rewardText;
  Ref<SceneObject> confettiParticleSystem;
  Ref<QelRvButton> rvButton;
  // Declines before the first interstitial; the remote tuning replaces it on creation.
  int NumOfRoundsBeforeInter = 2;

  int TotalRewardCollected() const { return _totalRewardCollected; }
  void SetTotalRewardCollected(int take) { _totalRewardCollected = take; }

  // Bound to the decline button.
  void NoThanksPressed();

  const InterPacing& Pacing() const { return _pacing; }
  bool IsCountingUp() const { return _shouldLerpReward; }

  void OnCreate() override;
  void OnEnabled() override;
  void OnFrame() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  void OnRvShown(bool shouldGiveReward, int rewardMultiplier);
  void OnInterClosed();
  void PayTakeAndClose();
  int ShowInterFreq() const;
  bool InterIsReady() const;

  Ref<QelManager> _qelManager;
  Ref<QelAdBase> _inter;  // the unit subscribed to, so that the unsubscribe reaches the same one
  int _totalRewardCollected = 0;
  bool _shouldLerpReward = false;
  float _timePassed = 0.0f;
  float _duration = 0.5f;
  InterPacing _pacing;
  // Set while a requested interstitial is due to close; only that close pays.
  bool _waitingForInter = false;
};

}  // namespace jg
