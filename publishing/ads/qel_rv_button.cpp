/*
 * Follows one video request from click to close and tells the panel whether a reward was earned.
 * The ready subscription lasts as long as the component, whereas the reward and close
 * subscriptions exist only while requestPending_ is true. The reward callback just sets a flag,
 * and the close callback reads it, reports the result and clears it.
 */
#include "publishing/ads/qel_rv_button.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/setup_error.h"
#include "platform/ui/button.h"
#include "publishing/ads/qel_ad_manager.h"
#include "publishing/ads/qel_rewarded.h"
#include "publishing/core/qel_manager.h"

namespace jg {

void QelRvButton::OnFirstFrame() {
  Log::Info("QelRvButton Start " + Object().Name());
  SceneObject* root = GetEngine().Find(QelManager::kObjectName);
  _qelManager = root != nullptr ? root->GetComponent<QelManager>() : nullptr;
  if (!_qelManager || !_qelManager->AdManager || _qelManager->AdManager->RewardedVideo() == nullptr) {
    throw MissingComponentError("Missing game object QelManager with its rewarded video");
  }
  RV = _qelManager->AdManager->RewardedVideo();
  RV->OnAdReadyEvent.Add(this, &QelRvButton::OnAdReadyEvent);
  if (Button* button = GetComponent<Button>()) {
    // The video may have become ready before this subscription, so the current status is read once
    // as well.
    button->SetInteractable(RV->CurrentStatus == AdStatus::Ready);
  }
}

void QelRvButton::OnAdReadyEvent() {
  Log::Info("QelRvButton OnAdReadyEvent");
  if (Button* button = GetComponent<Button>()) {
    button->SetInteractable(true);
  }
}

void QelRvButton::ShowRv() {
  Log::Info("QelRvButton ShowRv()");
  QelAdBase* video = RV.Get();
  if (video == nullptr || !_qelManager || !_qelManager->AdManager) {
    return;
  }
  // Only a click that can start a video waits for its close.
  if (!requestPending_ && video->CurrentStatus == AdStatus::Ready) {
    SubscribeToTheVideo();
  }
  // Called even when no video is Ready: the manager reports the request and shows nothing.
  _qelManager->AdManager->ShowRv();
}

void QelRvButton::OnRewardedReceived() {
  Log::Info("QelRvButton OnRewardedReceived");
  _shouldGiveReward = true;
}

void QelRvButton::OnAdClosedEvent() {
  Log::Info("QelRvButton OnAdClosedEvent() _shouldGiveReward " + ToText(_shouldGiveReward) + " RvMultiplier " +
            ToText(RvMultiplier));
  // Done before the panel is told, so a handler that calls ShowRv starts from a cleared request.
  UnsubscribeFromTheVideo();
  // With the default multiplier of 2, a video closed after its reward raises (true, 2), and one
  // closed early or failing to display raises (false, 2). The flag is cleared only afterwards, so
  // ShouldGiveReward still gives the right answer inside the handlers.
  OnRvShown.Raise(_shouldGiveReward, RvMultiplier);
  _shouldGiveReward = false;
}

void QelRvButton::OnDestroyed() {
  if (QelAdBase* video = RV.Get()) {
    video->OnAdReadyEvent.Remove(this, &QelRvButton::OnAdReadyEvent);
  }
  UnsubscribeFromTheVideo();
}

// Needs a live RV and no pending request; ShowRv checks both first.
void QelRvButton::SubscribeToTheVideo() {
  RV->OnRewardedReceived.Add(this, &QelRvButton::OnRewardedReceived);
  RV->OnAdClosedEvent.Add(this, &QelRvButton::OnAdClosedEvent);
  requestPending_ = true;
}

void QelRvButton::UnsubscribeFromTheVideo() {
  QelAdBase* video = RV.Get();
  // Makes the call harmless when no request is open, as when the button is destroyed without a
  // click.
  if (video == nullptr || !requestPending_) {
    return;
  }
  video->OnRewardedReceived.Remove(this, &QelRvButton::OnRewardedReceived);
  video->OnAdClosedEvent.Remove(this, &QelRvButton::OnAdClosedEvent);
  requestPending_ = false;
}

}  // namespace jg
