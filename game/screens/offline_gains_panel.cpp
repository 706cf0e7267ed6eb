/*
 * Turns a reported gift into an open panel and then into a balance change: the claim button pays
 * the plain amount, a rewarded video the multiplied one, and an unrewarded video falls back to
 * Claim. OfflineRewardReceived stores the amount that both ways read later, so it has to run
 * before either. Both ways hide the panel and then attach the tap-to-start listeners; a gift of 0
 * or less goes straight to that last step.
 */
#include "game/screens/offline_gains_panel.h"

#include "game/economy/player_props_base.h"
#include "game/economy/saturating_int.h"
#include "game/feedback/audio_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/utils.h"
#include "game/player/canon_player.h"
#include "game/screens/offline_measure.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/player_prefs.h"
#include "platform/ui/ui_text.h"
#include "publishing/ads/qel_rv_button.h"
#include "publishing/core/qel_manager.h"

namespace jg {
namespace {

void AddToBalance(int amount) {
  CanonPlayer* player = CanonPlayer::Instance();
  if (player == nullptr || !player->Props) {
    return;
  }
  PlayerPropsBase& props = *player->Props;
  props.ChangeBalance(props.Balance() + static_cast<float>(amount));
}

}  // namespace

// Integer division drops the remainder, and from a full day on the minutes are left out: 3125
// minutes are 2 days with 245 left over, and 245 / 60 is 4, so the text is "2 d 4 h".
std::string OfflineGainsPanel::AwayText(int minutes) {
  constexpr int kHour = 60;
  constexpr int kDay = 24 * kHour;
  if (minutes >= kDay) {
    return ToText(minutes / kDay) + " d " + ToText(minutes % kDay / kHour) + " h";
  }
  if (minutes >= kHour) {
    return ToText(minutes / kHour) + " h " + ToText(minutes % kHour) + " min";
  }
  return ToText(minutes) + " min";
}

void OfflineGainsPanel::AttachTapToStart() {
  if (GameManager* manager = GameManager::Instance()) {
    manager->AttachListeners();
  }
}

void OfflineGainsPanel::OfflineRewardReceived(int reward) {
  if (reward <= 0) {
    AttachTapToStart();
    return;
  }
  _reward = reward;
  Log::Info("OfflineRewardReceived reward = " + ToText(reward));
  if (rewardText) {
    rewardText->SetText(Utils::FloatToText(static_cast<float>(reward)) + " EVO");
  }
  if (awayText && offlineMeasure) {
    awayText->SetText("You were away for " + AwayText(offlineMeasure->MinutesPassed()));
  }
  Object().SetActive(true);
}

void OfflineGainsPanel::OnFirstFrame() {
  SceneObject* root = GetEngine().Find(QelManager::kObjectName);
  _qelManager = root != nullptr ? root->GetComponent<QelManager>() : nullptr;
  // The flag prevents a second subscription and tells OnDestroyed whether there is a handler to
  // remove.
  if (rvButton && !_subscribed) {
    rvButton->OnRvShown.Add(this, &OfflineGainsPanel::OnRvShown);
    _subscribed = true;
  }
}

void OfflineGainsPanel::OnDestroyed() {
  if (rvButton && _subscribed) {
    rvButton->OnRvShown.Remove(this, &OfflineGainsPanel::OnRvShown);
  }
}

void OfflineGainsPanel::Claim() {
  {
    // The inner block ends the batch's life right after the balance change, before the panel
    // closes and the sound plays.
    const PlayerPrefs::Batch claim;
    AddToBalance(_reward);
  }
  Object().SetActive(false);
  AttachTapToStart();
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->Play("money_collect");
  }
}

void OfflineGainsPanel::OnRvShown(bool shouldGiveReward, int rewardMultiplier) {
  Log::Info("OfflineGainsPanel OnRvShown shouldGiveReward = " + ToText(shouldGiveReward) +
            " rewardMultiplier = " + ToText(rewardMultiplier));
  if (!shouldGiveReward) {
    Claim();
    return;
  }
  // A big gift times the multiplier can leave the int range; it stays at the top instead of wrapping.
  AddToBalance(SaturatingProduct(_reward, rewardMultiplier));
  Object().SetActive(false);
  AttachTapToStart();
}

}  // namespace jg
