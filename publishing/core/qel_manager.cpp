/*
 * Runs start-up as a chain of callbacks. Creation makes the shared user and looks up the sibling
 * components; the first frame reports the session and asks for the configuration, whose arrival
 * starts mediation. The ads callback then raises OnQelReady, while a null configuration ends the
 * chain by quitting.
 */
#include "publishing/core/qel_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "publishing/ads/qel_ad_manager.h"
#include "publishing/core/qel_config_json.h"
#include "publishing/core/qel_config_manager.h"
#include "publishing/core/qel_event.h"
#include "publishing/core/qel_event_api.h"
#include "publishing/core/qel_user.h"
#include "publishing/core/send_qel_event.h"
#include "publishing/core/tenjin_manager.h"

namespace jg {

void QelManager::OnCreate() {
  // Made before this class sends anything, because an event without a user goes out with empty
  // identity values.
  QelEvent::User = std::make_shared<QelUser>();
  AdManager = GetComponent<QelAdManager>();
  QelConfManager = GetComponent<QelConfigManager>();
  QelTenjinManager = GetComponent<TenjinManager>();
  if (GetComponent<QelEventApi>() == nullptr) {
    Object().AddComponent<QelEventApi>();
  }
}

void QelManager::OnFirstFrame() {
  SendQelEvent("SESSION_START", -1.0f, "");
  if (QelConfigManager* config = QelConfManager.Get()) {
    config->LoadConfig([this](std::shared_ptr<QelConfigJson> conf) { OnConfigLoaded(std::move(conf)); });
  } else {
    Log::Error("QelManager: no QelConfigManager on " + Object().Name());
  }
  if (QelAdManager* ads = AdManager.Get()) {
    ads->OnAdsInit.Add(this, &QelManager::AdsInitialized);
  } else {
    Log::Error("QelManager: no QelAdManager on " + Object().Name());
  }
}

void QelManager::OnConfigLoaded(std::shared_ptr<QelConfigJson> conf) {
  // Sent ahead of the null check, so it also goes out when no configuration could be loaded.
  SendQelEvent("CONFIG_LOADED", -1.0f, "");
  AppConf = std::move(conf);
  if (AppConf) {
    if (QelAdManager* ads = AdManager.Get()) {
      ads->InitMediation(*AppConf);
    }
    return;
  }
  // Set before Quit, so that code reacting to the quit can already read the reason.
  quitForMissingConfiguration_ = true;
  GetEngine().Quit();
}

void QelManager::AdsInitialized() {
  SendQelEvent("ADS_INITIALIZED", -1.0f, "");
  OnQelReady.Raise();
}

// Only started: the application gives requests in flight a moment before it exits, no more.
void QelManager::OnApplicationQuit() { SendQelEvent("SESSION_END", -1.0f, ""); }

}  // namespace jg
