/*
 * The SDK instance is obtained only in TenjinConnect, which SendEvent calls while none is held, so
 * an event may be sent before the first frame.
 */
#include "publishing/core/tenjin_manager.h"

#include "platform/attribution_sdk/attribution_sdk.h"

namespace jg {

void TenjinManager::OnFirstFrame() { TenjinConnect(); }

void TenjinManager::OnApplicationPause(bool paused) {
  if (!paused) {
    TenjinConnect();
  }
}

void TenjinManager::TenjinConnect() {
  _instance = &AttributionSdk::GetInstance(APIKEY);
  _instance->Connect();
}

void TenjinManager::SendEvent(std::string_view eventName) {
  if (_instance == nullptr) {
    TenjinConnect();
  }
  _instance->SendEvent(eventName);
}

}  // namespace jg
