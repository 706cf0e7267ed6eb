#include "game/flow/round_manager.h"

#include <limits>

#include "game/economy/saturating_int.h"
#include "game/economy/storage_left_round.h"
#include "game/flow/game_manager.h"
#include "game/flow/tap_to_bounce.h"
#include "game/player/canon.h"
#include "game/player/canon_player.h"
#include "game/player/yeet.h"
#include "game/screens/end_round_panel.h"
#include "game/world/reward.h"
#include "game/world/reward_looper.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/player_prefs.h"

namespace jg {
void RoundManager::OnCreate() {
  if (!ClaimInstance(*this)) {
    return;
  }
  CanonPlayer* player = CanonPlayer::Instance();
  _yeet = player->GetComponent<Yeet>();
  _yeet->OnMarkerReached.Add(this, &RoundManager::HandleShowTutorialFlow);
  player->OnRewardCollected.Add(this, &RoundManager::OnRewardCollected);
}

void RoundManager::OnDestroyed() {
  if (CanonPlayer* player = CanonPlayer::Instance()) {
    player->OnRewardCollected.Remove(this, &RoundManager::OnRewardCollected);
  }
}

void RoundManager::SetShow(const Ref<Animator>& panel, bool show) {
  if (panel) {
    panel->SetBool("Show", show);
  }
}

void RoundManager::StartRoundStep0() {
  _totalRoundRewardCollected = 0;
  SetShow(UpgradesPanelAnimator, false);
  SetShow(BalancePanelAnimator, false);
  SetShow(StoragePanelAnimator, true);
}

void RoundManager::StartRoundStep1() { CanonPlayer::Instance()->StartJump(); }

void RoundManager::HandleShowTutorialFlow(int) {
  const int isFirstRun = PlayerPrefs::GetInt(ShowOnBoarding, -1);
  Log::Info("HandleShowTutorialFlow isFirstRun = " + ToText(isFirstRun));
  if (isFirstRun < 1) {
    PlayerPrefs::SetInt(ShowOnBoarding, 1);
    if (tutorialPanel) {
      tutorialPanel->SetActive(true);
    }
    return;
  }
  // From now on every marker starts the glide straight away; the raise in progress does not reach
  // the handler added here, hence the direct call.
  _yeet->OnMarkerReached.Remove(this, &RoundManager::HandleShowTutorialFlow);
  _yeet->OnMarkerReached.Add(this, &RoundManager::StartPlayerGlide);
  StartPlayerGlide(0);
}

void RoundManager::StartPlayerGlide(int) { CanonPlayer::Instance()->StartGlide(); }

void RoundManager::OnRewardCollected(Reward& obj) {
  // The round total is a 32-bit sum of reward values; it saturates instead of wrapping.
  _totalRoundRewardCollected = SaturatingSum(_totalRoundRewardCollected, obj.RewardAmount);
}

void RoundManager::EnemyHit() {
  if (reviePanel) {
    reviePanel->SetActive(true);
  }
}

void RoundManager::RoundResume() {
  Log::Info("RoundResume");
  if (reviePanel) {
    reviePanel->SetActive(false);
  }
  CanonPlayer::Instance()->StartGlide();
}

void RoundManager::RoundEnd() {
  if (storageLeftRound) {
    storageLeftRound->ResetStorageLeftProperties();
  }
  CanonPlayer::Instance()->EndOfRoundStorageFull();
}

void RoundManager::EndRoundStep11() {
  // The tiles are laid out afresh one per frame while the jelly rolls out, owned by this component.
  if (RewardLooper* looper = rewardLooper.Get()) {
    StartRoutine(looper->ResetTiles());
  }
  CanonPlayer::Instance()->RollOut();
}

void RoundManager::EndRoundStep12() {
  if (_totalRoundRewardCollected <= 0) {
    Invoke<&RoundManager::EndRoundReOpenUI>(kReopenDelaySeconds);
    return;
  }
  if (!endOfRoundPanel) {
    return;
  }
  // Activated first, then handed the take, in that order: the panel's creation and opening hooks run
  // on activation and the count-up starts from the take set right after.
  endOfRoundPanel->SetActive(true);
  if (EndRoundPanel* panel = endOfRoundPanel->GetComponent<EndRoundPanel>()) {
    panel->SetTotalRewardCollected(_totalRoundRewardCollected);
  }
}

void RoundManager::EndRoundReOpenUI() {
  SetShow(UpgradesPanelAnimator, true);
  SetShow(BalancePanelAnimator, true);
  SetShow(StoragePanelAnimator, false);
}

void RoundManager::EndRoundStep14() { CanonPlayer::Instance()->RollIntoIdle(); }

void RoundManager::EndRoundStep15() {
  GameManager::Instance()->AttachListeners();
  if (jello) {
    jello->ResetAnimation();
  }
  if (tapToBounce) {
    tapToBounce->ShowObject();
  }
}

}  // namespace jg
