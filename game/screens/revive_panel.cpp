/*
 * Routes the answers to the offer into the round manager: a rewarded video hides the panel and
 * resumes the round, while a decline or an unrewarded video goes through EndRound. The video
 * handler is attached in OnCreate and removed in OnDestroyed, so the button keeps no handler to a
 * destroyed panel.
 */
#include "game/screens/revive_panel.h"

#include "game/feedback/audio_manager.h"
#include "game/flow/round_manager.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "publishing/ads/qel_rv_button.h"

namespace jg {

void RevivePanel::OnCreate() {
  Log::Info("RevivePanel awake");
  if (rvButton) {
    rvButton->OnRvShown.Add(this, &RevivePanel::OnRvShown);
  }
}

void RevivePanel::OnDestroyed() {
  if (rvButton) {
    rvButton->OnRvShown.Remove(this, &RevivePanel::OnRvShown);
  }
}

void RevivePanel::OnRvShown(bool shouldReceiveReward, int) {
  Log::Info("RevivePanel OnRvShown " + ToText(shouldReceiveReward));
  if (!shouldReceiveReward) {
    EndRound();
    return;
  }
  Object().SetActive(false);
  if (RoundManager* rounds = RoundManager::Instance()) {
    rounds->RoundResume();
  }
}

void RevivePanel::EndRound() {
  Object().SetActive(false);
  if (RoundManager* rounds = RoundManager::Instance()) {
    rounds->RoundEnd();
  }
}

void RevivePanel::NoThanksPressed() {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->Play("no_thanks");
  }
  EndRound();
}

}  // namespace jg
