/*
 * Enabling the panel starts the count-up, and the payout then leaves by the video button's event
 * or by the decline button. A decline pays at once or shows an interstitial first, with
 * _waitingForInter keeping the payout pending until the ad closes. Each way ends by deactivating
 * the object, which runs OnDisabled and so tells RoundManager to reopen its UI. The count-up
 * affects only the text: a payout in the middle of it still gives the full take.
 */
#include "game/screens/end_round_panel.h"

#include "game/economy/player_props_base.h"
#include "game/economy/saturating_int.h"
#include "game/feedback/audio_manager.h"
#include "game/flow/remote_conf.h"
#include "game/flow/round_manager.h"
#include "game/flow/utils.h"
#include "game/player/canon_player.h"
#include "game/screens/count_up.h"
#include "platform/core/engine.h"
#include "platform/core/frame_clock.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/player_prefs.h"
#include "platform/ui/ui_text.h"
#include "publishing/ads/qel_ad_manager.h"
#include "publishing/ads/qel_inter.h"
#include "publishing/ads/qel_rv_button.h"
#include "publishing/core/qel_config_json.h"
#include "publishing/core/qel_manager.h"

namespace jg {
namespace {

// Null without a player or its property set; a payout then changes no balance but still closes the
// panel.
PlayerPropsBase* PlayerProps() {
  CanonPlayer* player = CanonPlayer::Instance();
  return player != nullptr ? player->Props.get() : nullptr;
}

void Play(std::string_view sound) {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->Play(sound);
  }
}

}  // namespace

void EndRoundPanel::OnCreate() {
  SceneObject* root = GetEngine().Find(QelManager::kObjectName);
  _qelManager = root != nullptr ? root->GetComponent<QelManager>() : nullptr;
  if (rvButton) {
    rvButton->OnRvShown.Add(this, &EndRoundPanel::OnRvShown);
  }
  if (_qelManager && _qelManager->AdManager) {
    _inter = _qelManager->AdManager->Inter();
  }
  if (_inter) {
    _inter->OnAdClosedEvent.Add(this, &EndRoundPanel::OnInterClosed);
  } else {
    // Without the publishing root there is no interstitial to wait for: every decline pays at once.
    Log::Error("EndRoundPanel: no QelManager with an interstitial unit; declines pay at once");
  }
  NumOfRoundsBeforeInter = RemoteConf::InterFreq;
}

void EndRoundPanel::OnDestroyed() {
  if (rvButton) {
    rvButton->OnRvShown.Remove(this, &EndRoundPanel::OnRvShown);
  }
  if (_inter) {
    _inter->OnAdClosedEvent.Remove(this, &EndRoundPanel::OnInterClosed);
  }
}

void EndRoundPanel::OnEnabled() {
  if (confettiParticleSystem) {
    confettiParticleSystem->SetActive(true);
  }
  Play("win");
  // The elapsed time is kept: a panel closed mid-count resumes from the same fraction.
  _shouldLerpReward = true;
}

void EndRoundPanel::OnDisabled() {
  if (confettiParticleSystem) {
    confettiParticleSystem->SetActive(false);
  }
  if (RoundManager* rounds = RoundManager::Instance()) {
    rounds->EndRoundReOpenUI();
  }
}

void EndRoundPanel::OnFrame() {
  if (!_shouldLerpReward) {
    return;
  }
  // The text is computed before this frame's time is added, so a fresh count begins at 0. Over 0.5
  // s, a take of 100 shows 50 after 0.25 s.
  const int shown = CountUp::Shown(_totalRewardCollected, _timePassed, _duration);
  if (rewardText) {
    rewardText->SetText(Utils::FloatToText(static_cast<float>(shown)) + " EVO");
  }
  _timePassed += Time::DeltaTime();
  // Rounding can end the count early: a take of 3 already shows 3 at a fraction of 0.84, since
  // 2.52 rounds up.
  if (shown == _totalRewardCollected) {
    _timePassed = 0.0f;
    _shouldLerpReward = false;
  }
}

void EndRoundPanel::OnRvShown(bool shouldGiveReward, int rewardMultiplier) {
  Log::Info("EndRoundPanel OnRvShown shouldGiveReward = " + ToText(shouldGiveReward) +
            " rewardMultiplier = " + ToText(rewardMultiplier));
  if (PlayerPropsBase* props = PlayerProps()) {
    // Both balance changes of one payout land in the store together.
    const PlayerPrefs::Batch payout;
    // For a take of 120 and a multiplier of 2, this branch adds 240 and the change after it 120,
    // which makes 360. Without a reward only the 120 is paid.
    if (shouldGiveReward) {
      props->ChangeBalance(props->Balance() +
                           static_cast<float>(SaturatingProduct(_totalRewardCollected, rewardMultiplier)));
      Play("money_collect");
    }
    props->ChangeBalance(props->Balance() + static_cast<float>(_totalRewardCollected));
  }
  _waitingForInter = false;
  Object().SetActive(false);
}

int EndRoundPanel::ShowInterFreq() const {
  return _qelManager && _qelManager->AppConf ? _qelManager->AppConf->show_inter_freq : 0;
}

bool EndRoundPanel::InterIsReady() const { return _inter && _inter->CurrentStatus == AdStatus::Ready; }

void EndRoundPanel::NoThanksPressed() {
  // Counted before the tests below, so that they take this decline into account.
  _pacing.CountDecline();
  Play("money_collect");
  const int showInterFreq = ShowInterFreq();
  Log::Info("EndOfRoundPanel NoThanksPressed Should show inter: " + ToText(_pacing.DismissTestPasses(showInterFreq)) +
            "    " + ToText(_pacing.SessionTestPasses(NumOfRoundsBeforeInter)));
  if (_pacing.ShouldShowInter(InterIsReady(), showInterFreq, NumOfRoundsBeforeInter)) {
    _pacing.InterRequested();
    // Raised before the ad is shown: OnInterClosed ignores a close that finds it down, and the
    // take would then stay unpaid.
    _waitingForInter = true;
    _qelManager->AdManager->ShowInter();
    return;  // the payout waits for the interstitial's close
  }
  PayTakeAndClose();
}

void EndRoundPanel::OnInterClosed() {
  // Any close of the unit arrives here; one this panel did not ask for must not pay a take twice.
  if (!_waitingForInter) {
    return;
  }
  PayTakeAndClose();
}

void EndRoundPanel::PayTakeAndClose() {
  if (PlayerPropsBase* props = PlayerProps()) {
    props->ChangeBalance(props->Balance() + static_cast<float>(_totalRewardCollected));
  }
  // Zeroed once paid, so that a further decline adds nothing until a new take is set.
  _totalRewardCollected = 0;
  _waitingForInter = false;
  // Closing comes last: OnDisabled reopens the round's UI, and the balance has already changed by
  // then.
  Object().SetActive(false);
}

}  // namespace jg
