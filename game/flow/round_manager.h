#pragma once
// RoundManager: the round sequencer. A round is a fixed chain of steps (tap, jump, launch, rise,
// glide, return, payout, reopen the shop); each step is an operation here, triggered by whoever
// finished the previous one: a tap, an animation event, the player controller or a panel.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"

namespace jg {

class Animator;
class Canon;
class Reward;
class RewardLooper;
class StorageLeftRound;
class TapToBounce;
class Yeet;

class RoundManager : public Component, public SingleInstance<RoundManager> {
 public:
  static constexpr std::string_view ShowOnBoarding = "SHOW_ONBOARDING";
  static constexpr float kReopenDelaySeconds = 1.0f;

  // Set in the scene.
  Ref<TapToBounce> tapToBounce;
  Ref<Canon> jello;
  Ref<SceneObject> endOfRoundPanel;
  Ref<SceneObject> reviePanel;
  Ref<SceneObject> tutorialPanel;
  Ref<RewardLooper> rewardLooper;
  Ref<StorageLeftRound> storageLeftRound;
  Ref<Animator> BalancePanelAnimator;
  Ref<Animator> StoragePanelAnimator;
  Ref<Animator> UpgradesPanelAnimator;

  void OnCreate() override;
  void OnDestroyed() override;

  void StartRoundStep0();
  void StartRoundStep1();
  void StartPlayerGlide(int heightMarkerY);
  void EnemyHit();
  void RoundResume();
  void RoundEnd();
  void EndRoundStep11();
  void EndRoundStep12();
  void EndRoundReOpenUI();
  void EndRoundStep14();
  void EndRoundStep15();

  int TotalRoundRewardCollected() const { return _totalRoundRewardCollected; }

 private:
  void HandleShowTutorialFlow(int heightY);
  void OnRewardCollected(Reward& obj);
  static void SetShow(const Ref<Animator>& panel, bool show);

  int _totalRoundRewardCollected = 0;
  Ref<Yeet> _yeet;
};

}  // namespace jg
