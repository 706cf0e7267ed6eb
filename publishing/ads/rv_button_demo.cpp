/*
 * Finds the rewarded video unit on the QelManager object and makes its own button clickable
 * whenever that unit reports a video ready. It listens from the first frame until it is destroyed.
 */
#include "publishing/ads/rv_button_demo.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/setup_error.h"
#include "platform/ui/button.h"
#include "publishing/ads/qel_rewarded.h"
#include "publishing/core/qel_manager.h"

namespace jg {

void RvButtonDemo::OnFirstFrame() {
  _qelManager = GetEngine().Find(QelManager::kObjectName);
  _unit = _qelManager ? _qelManager->GetComponent<QelRewarded>() : nullptr;
  // Covers both a missing QelManager object and one without a rewarded unit.
  if (!_unit) {
    throw MissingComponentError("Missing game object QelManager with its rewarded video unit");
  }
  _button = GetComponent<Button>();
  _unit->OnAdReadyEvent.Add(this, &RvButtonDemo::OnAdReady);
}

void RvButtonDemo::OnAdReady() {
  Log::Info("RvButtonDemo OnRvReady");
  // The button is optional: without one on this object, the event is only logged.
  if (Button* button = _button.Get()) {
    button->SetInteractable(true);
  }
}

void RvButtonDemo::OnDestroyed() {
  if (QelRewarded* unit = _unit.Get()) {
    unit->OnAdReadyEvent.Remove(this, &RvButtonDemo::OnAdReady);
  }
}

}  // namespace jg
