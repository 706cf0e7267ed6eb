/*
 * Connects one bottom-of-screen banner to the mediation SDK's banner callbacks. Init must run
 * before LoadAd, since it sets the unit id that each SDK call passes along. From then on the SDK's
 * callbacks drive the unit: a load or a failure goes to the shared QelAdBase steps, while a click
 * is only logged.
 */
#include "publishing/ads/app_lovin_banner.h"

#include "platform/ads_sdk/mediation_sdk.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace jg {

// Looked up on each call instead of being kept, so every caller here checks for null.
MediationSdk* AppLovinBanner::Sdk() const { return GetEngine().GetSystem<MediationSdk>(); }

void AppLovinBanner::Init(std::string adUnitId) {
  ADUnitId = std::move(adUnitId);
  UnitType = "BANNER";
  MediationSdk* sdk = Sdk();
  if (sdk == nullptr) {
    Log::Error("AppLovinBanner: no mediation SDK");
    return;
  }
  sdk->Banner.OnAdLoadedEvent.Add(this, &AppLovinBanner::OnBannerAdLoadedEvent);
  sdk->Banner.OnAdLoadFailedEvent.Add(this, &AppLovinBanner::OnBannerAdLoadFailedEvent);
  sdk->Banner.OnAdClickedEvent.Add(this, &AppLovinBanner::OnBannerAdClickedEvent);
}

// Also runs again from the base's retry wait after a failed load, so CreateBanner can be called
// more than once for the same unit id.
void AppLovinBanner::LoadAd() {
  Log::Info("Banner LoadAd()");
  if (MediationSdk* sdk = Sdk()) {
    sdk->CreateBanner(ADUnitId, BannerPosition::BottomCenter);
  }
}

bool AppLovinBanner::Show() {
  if (MediationSdk* sdk = Sdk()) {
    sdk->ShowBanner(ADUnitId);
  }
  return true;
}

void AppLovinBanner::TearDown() {
  MediationSdk* sdk = Sdk();
  if (sdk == nullptr) {
    return;
  }
  sdk->Banner.OnAdLoadedEvent.Remove(this, &AppLovinBanner::OnBannerAdLoadedEvent);
  sdk->Banner.OnAdLoadFailedEvent.Remove(this, &AppLovinBanner::OnBannerAdLoadFailedEvent);
  sdk->Banner.OnAdClickedEvent.Remove(this, &AppLovinBanner::OnBannerAdClickedEvent);
}

void AppLovinBanner::OnBannerAdLoadedEvent(const std::string& /*unitId*/, const AdInfo* /*adInfo*/) { OnAdLoaded(); }

void AppLovinBanner::OnBannerAdLoadFailedEvent(const std::string& unitId, const AdErrorInfo& errorInfo) {
  Log::Info("AppLovinBanner OnAdFailed arg1 " + unitId + " error: " + errorInfo.Message);
  OnAdFailed(unitId, errorInfo.Message);
}

void AppLovinBanner::OnBannerAdClickedEvent(const std::string& unitId, const AdInfo* /*adInfo*/) {
  Log::Info("AppLovinBanner onAdClicked " + unitId);
}

}  // namespace jg
