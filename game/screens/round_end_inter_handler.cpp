/*
 * Counts declines and asks for an interstitial when the pacing allows one. OnCreate collects the
 * manager, its interstitial and the configured count, and does without whichever is missing;
 * NoThanksPressed then puts them to InterPacing. The collected total goes to 0 at once when no
 * interstitial is requested, otherwise when the interstitial reports that it closed.
 */
#include "game/screens/round_end_inter_handler.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "publishing/ads/qel_ad_manager.h"
#include "publishing/ads/qel_inter.h"
#include "publishing/ads/qel_rv_button.h"
#include "publishing/core/qel_config_json.h"
#include "publishing/core/qel_manager.h"

namespace jg {

void RoundEndInterHandler::OnCreate() {
  // Found by type, not by the object's name.
  _qelManager = GetEngine().FindObjectOfType<QelManager>();
  if (rvButton) {
    rvButton->OnRvShown.Add(this, &RoundEndInterHandler::OnRvShown);
  }
  if (_qelManager && _qelManager->AdManager) {
    _inter = _qelManager->AdManager->Inter();
  }
  if (_inter) {
    _inter->OnAdClosedEvent.Add(this, &RoundEndInterHandler::OnInterClosed);
  }
  if (_qelManager && _qelManager->AppConf) {
    _numOfRoundsBeforeInter = _qelManager->AppConf->show_inter_freq;
  }
}

void RoundEndInterHandler::OnDestroyed() {
  if (rvButton) {
    rvButton->OnRvShown.Remove(this, &RoundEndInterHandler::OnRvShown);
  }
  if (_inter) {
    _inter->OnAdClosedEvent.Remove(this, &RoundEndInterHandler::OnInterClosed);
  }
}

bool RoundEndInterHandler::InterIsReady() const { return _inter && _inter->CurrentStatus == AdStatus::Ready; }

void RoundEndInterHandler::NoThanksPressed() {
  // Counting comes before the test, so the current press is included: with both thresholds at 3,
  // the third press is the first that can request an interstitial.
  _pacing.CountDecline();
  const int showInterFreq = _qelManager && _qelManager->AppConf ? _qelManager->AppConf->show_inter_freq : 0;
  if (_pacing.ShouldShowInter(InterIsReady(), showInterFreq, _numOfRoundsBeforeInter)) {
    _pacing.InterRequested();
    // Reached only with _inter set, and OnCreate sets it only after finding both the manager and
    // its AdManager.
    _qelManager->AdManager->ShowInter();
    return;
  }
  _totalRewardCollected = 0;
}

void RoundEndInterHandler::OnInterClosed() { _totalRewardCollected = 0; }

void RoundEndInterHandler::OnRvShown(bool shouldGiveReward, int rewardMultiplier) {
  Log::Info("RoundEndInterHandler OnRvShown shouldGiveReward = " + ToText(shouldGiveReward) +
            " rewardMultiplier = " + ToText(rewardMultiplier));
}

}  // namespace jg
