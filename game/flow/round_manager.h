#pragma once
// RoundManager: the round sequencer. A round is a fixed chain of steps (tap, jump, launch, rise,
// glide, return, payout, reopen the shop); each step is an operation here, triggered by whoever
// finished the previous one: a tap, an animation event, the player controller or a panel.
//
// The round, step by step: what starts each step, and where.
//
//   step                      started by                                        in
//   ------------------------  ------------------------------------------------  --------------------------------
//   wait for a tap            GameManager::AttachListeners: the first round     offline_gains_panel.cpp,
//                             once the time away is paid, then EndRoundStep15   round_manager.cpp
//   StartRoundStep0           the first touch not over a button (shop hides)    game_manager.cpp
//   StartRoundStep1           the upgrades panel's hide slide ends (event)      jelly_animations.cpp (panel),
//                             -> StartGame::StartRound                          start_game.cpp
//   jump lands                the body's jump clip (event) -> CanonPlayerChild  jelly_animations.cpp (body),
//                             ::StartJelloAnimation: the launcher fires         canon_player_child.cpp
//   launch                    the launcher's fire clip (event) -> Canon::Yeet   jelly_animations.cpp (launcher)
//   rise to the marker        Yeet::OnMarkerReached -> HandleShowTutorialFlow   yeet.cpp
//   StartPlayerGlide          the marker (every round after the first), or the  yeet.cpp, tutorial_panel.cpp
//                             tutorial's touch on a fresh install
//   EnemyHit (revive offer)   the body's trigger meets an enemy                 canon_player_child.cpp,
//                                                                               canon_player.cpp
//   RoundResume               the revive video was watched to its end           revive_panel.cpp
//   RoundEnd                  the store is full, or the revive is declined      storage_left_round.cpp,
//                             (a glide below the bottom line ends the same way  revive_panel.cpp,
//                             without it: CanonPlayer::EndOfRoundStorageFull)   canon_player.cpp
//   EndRoundStep11            the return reached the camera follow point and    canon_player.cpp,
//                             the collected rewards were shown                  reward_pop_and_of_round.cpp
//   EndRoundStep12 (payout)   the body's roll-out clip ends (event)             jelly_animations.cpp (body),
//                                                                               canon_player_child.cpp
//   EndRoundReOpenUI          the payout panel closes (claimed or declined), or end_round_panel.cpp,
//                             1 s after a round that took nothing               round_manager.cpp
//   EndRoundStep14            the upgrades panel's show slide ends (event)      jelly_animations.cpp (panel),
//                             -> StartGame::EndRound                            start_game.cpp
//   EndRoundStep15            the body's roll-into-idle clip ends (event):      jelly_animations.cpp (body),
//                             listen for the next tap, show the hint            canon_player_child.cpp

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
