/*
 * Creates the three ad units, starts the mediation SDK and passes show requests to the units.
 * Control runs from OnCreate to InitMediation and, directly or through the SDK's initialized
 * event, to OnMediationSdkInitialized, which gives each unit its id and first load. After that the
 * units reload themselves, and this class only gates and reports the show requests.
 */
#include "publishing/ads/qel_ad_manager.h"

#include "platform/ads_sdk/mediation_sdk.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "publishing/ads/app_lovin_banner.h"
#include "publishing/ads/app_lovin_inter.h"
#include "publishing/ads/app_lovin_rv.h"
#include "publishing/core/qel_config_json.h"
#include "publishing/core/qel_event.h"
#include "publishing/core/send_qel_event.h"

namespace jg {

void QelAdManager::OnCreate() {
  _banner = Object().AddComponent<AppLovinBanner>();
  _rv = Object().AddComponent<AppLovinRv>();
  _inter = Object().AddComponent<AppLovinInter>();
  // This keeps the whole "QelManager" object, the root and its other components, for the run.
  GetEngine().DontDestroyOnLoad(Object());
}

void QelAdManager::OnDestroyed() {
  if (AppLovinBanner* banner = _banner.Get()) {
    banner->OnAdReadyEvent.Remove(this, &QelAdManager::ShowBanner);
  }
  if (MediationSdk* sdk = Sdk()) {
    sdk->OnSdkInitializedEvent.Remove(this, &QelAdManager::OnSdkInitializedEvent);
  }
}

QelBanner* QelAdManager::Banner() const { return _banner.Get(); }

QelRewarded* QelAdManager::RewardedVideo() const { return _rv.Get(); }

QelInter* QelAdManager::Inter() const { return _inter.Get(); }

MediationSdk* QelAdManager::Sdk() const { return GetEngine().GetSystem<MediationSdk>(); }

void QelAdManager::InitMediation(const QelConfigJson& conf) {
  const MediationMetaJson& units = conf.monetization.mediation.meta;
  // Copied before any early return, because OnMediationSdkInitialized reads the ids from these
  // fields on both paths.
  AndroidBannerId = units.banner.android_id;
  AndroidInterId = units.inter.android_id;
  AndroidRVId = units.rv.android_id;
  MediationSdk* sdk = Sdk();
  if (sdk == nullptr) {
    Log::Error("QelAdManager: no mediation SDK; ads stay off");
    return;
  }
  // An SDK that is already up needs no key, user id or start here, so the units are set up
  // straight away.
  if (sdk->IsInitialized()) {
    OnMediationSdkInitialized();
    return;
  }
  if (GetEngine().Config().developmentBuild) {
    Log::Info("This is a debug build!");
    const std::shared_ptr<QelUser>& user = QelEvent::User;
    sdk->SetTestDeviceAdvertisingIdentifiers({user ? user->Idfa() : std::string()});
  }
  // Subscribed before InitializeSdk, so the event is not missed however soon it is raised. The key
  // and the user id are likewise set before the start; without a user the id is an empty string.
  sdk->OnSdkInitializedEvent.Add(this, &QelAdManager::OnSdkInitializedEvent);
  sdk->SetSdkKey(MediationSdkKey);
  sdk->SetUserId(QelEvent::User ? QelEvent::User->Uid() : std::string());
  sdk->InitializeSdk();
}

void QelAdManager::OnSdkInitializedEvent(const SdkConfiguration& /*configuration*/) { OnMediationSdkInitialized(); }

void QelAdManager::OnMediationSdkInitialized() {
  Log::Info("QelAdManager OnMopubSdkInitialized");
  Log::Info("QelAdManager Config Loaded");
  // Init comes before LoadAd for each unit, as LoadAd passes on the id that Init stores.
  _banner->Init(AndroidBannerId);
  _banner->LoadAd();
  if (AutoShowBanner) {
    // The base sets the status to Ready before it raises this event, so ShowUnit's check passes
    // when ShowBanner is called from it.
    _banner->OnAdReadyEvent.Add(this, &QelAdManager::ShowBanner);
  }
  _rv->Init(AndroidRVId);
  _rv->LoadAd();
  _inter->Init(AndroidInterId);
  _inter->LoadAd();
  SendQelEvent("MEDIATION_INITIALIZED", -1.0f, "");
  // Raised once the loads are requested, without waiting for them; a listener must still check
  // whether a unit is ready.
  OnAdsInit.Raise();
}

void QelAdManager::ShowBanner() { ShowUnit(_banner.Get(), "SHOW_BANNER_CALLED", "ShowBanner _banner"); }

void QelAdManager::ShowInter() { ShowUnit(_inter.Get(), "SHOW_INTER_CALLED", "ShowInter _inter"); }

void QelAdManager::ShowRv() { ShowUnit(_rv.Get(), "SHOW_RV_CALLED", "ShowRv _rv"); }

void QelAdManager::ShowUnit(QelAdBase* unit, const std::string& eventName, const std::string& label) {
  if (unit == nullptr) {
    return;  // only while the object is being torn down
  }
  // Sent before the check, with the status at the time of the request, so requests that show
  // nothing are reported too.
  SendQelEvent(eventName, -1.0f, std::string(AdStatusName(unit->CurrentStatus)));
  if (unit->CurrentStatus == AdStatus::Ready) {
    unit->Show();
  } else {
    Log::Info("QelAdManager " + label + ".IsReady() False");
  }
}

}  // namespace jg
