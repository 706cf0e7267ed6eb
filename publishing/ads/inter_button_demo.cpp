/*
 * Finds the interstitial unit on the QelManager object and makes its own button clickable each
 * time that unit reports an ad ready. The subscription lasts from the first frame until the
 * component is destroyed.
 */
#include "publishing/ads/inter_button_demo.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/setup_error.h"
#include "platform/ui/button.h"
#include "publishing/ads/qel_inter.h"
#include "publishing/core/qel_manager.h"

namespace jg {

void InterButtonDemo::OnFirstFrame() {
  _qelManager = GetEngine().Find(QelManager::kObjectName);
  // Looked up by the base type, which finds the AppLovinInter that QelAdManager adds when it is
  // created.
  _unit = _qelManager ? _qelManager->GetComponent<QelInter>() : nullptr;
  if (!_unit) {
    // Thrown before the subscription, so a failed setup leaves OnDestroyed nothing to remove.
    throw MissingComponentError("Missing game object QelManager with its interstitial unit");
  }
  _button = GetComponent<Button>();
  _unit->OnAdReadyEvent.Add(this, &InterButtonDemo::OnAdReady);
}

void InterButtonDemo::OnAdReady() {
  Log::Info("InterButtonDemo OnInterReady");
  if (Button* button = _button.Get()) {
    button->SetInteractable(true);
  }
}

void InterButtonDemo::OnDestroyed() {
  if (QelInter* unit = _unit.Get()) {
    unit->OnAdReadyEvent.Remove(this, &InterButtonDemo::OnAdReady);
  }
}

}  // namespace jg
