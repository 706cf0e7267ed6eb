/*
 * Runs a full-screen ad through its cycle of load, show, close and reload on the mediation SDK.
 * Init stores the unit id and subscribes, LoadAd asks for an ad, and Show puts it on screen if the
 * SDK still has one. The outcome of each request comes back through the callbacks, which pass it
 * to the shared QelAdBase steps. TearDown ends the subscriptions when the component is destroyed.
 */
#include "publishing/ads/app_lovin_inter.h"

#include "platform/ads_sdk/mediation_sdk.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"

namespace jg {

MediationSdk* AppLovinInter::Sdk() const { return GetEngine().GetSystem<MediationSdk>(); }

void AppLovinInter::Init(std::string adUnitId) {
  // The id and type are stored before the SDK check, so they are set even when there is no SDK;
  // LoadAd then does nothing and Show returns false.
  ADUnitId = std::move(adUnitId);
  UnitType = "INTER";
  MediationSdk* sdk = Sdk();
  if (sdk == nullptr) {
    Log::Error("AppLovinInter: no mediation SDK");
    return;
  }
  AdFormatCallbacks& callbacks = sdk->Interstitial;
  callbacks.OnAdLoadedEvent.Add(this, &AppLovinInter::OnInterstitialLoadedEvent);
  callbacks.OnAdLoadFailedEvent.Add(this, &AppLovinInter::OnInterstitialLoadFailedEvent);
  callbacks.OnAdDisplayedEvent.Add(this, &AppLovinInter::OnInterstitialDisplayedEvent);
  callbacks.OnAdClickedEvent.Add(this, &AppLovinInter::OnInterstitialClickedEvent);
  callbacks.OnAdHiddenEvent.Add(this, &AppLovinInter::OnInterstitialHiddenEvent);
  callbacks.OnAdDisplayFailedEvent.Add(this, &AppLovinInter::OnInterstitialAdFailedToDisplayEvent);
}

void AppLovinInter::LoadAd() {
  Log::Info("Inter LoadAd()");
  if (MediationSdk* sdk = Sdk()) {
    sdk->LoadInterstitial(ADUnitId);
  }
}

bool AppLovinInter::Show() {
  MediationSdk* sdk = Sdk();
  // Asks the SDK itself, not CurrentStatus. True from this method means only that the show was
  // requested; a display that then fails is reported later through
  // OnInterstitialAdFailedToDisplayEvent.
  if (sdk == nullptr || !sdk->IsInterstitialReady(ADUnitId)) {
    return false;
  }
  sdk->ShowInterstitial(ADUnitId);
  return true;
}

void AppLovinInter::TearDown() {
  MediationSdk* sdk = Sdk();
  if (sdk == nullptr) {
    return;
  }
  // Mirrors Init pair by pair: a subscription added there needs its Remove here.
  AdFormatCallbacks& callbacks = sdk->Interstitial;
  callbacks.OnAdLoadedEvent.Remove(this, &AppLovinInter::OnInterstitialLoadedEvent);
  callbacks.OnAdLoadFailedEvent.Remove(this, &AppLovinInter::OnInterstitialLoadFailedEvent);
  callbacks.OnAdDisplayedEvent.Remove(this, &AppLovinInter::OnInterstitialDisplayedEvent);
  callbacks.OnAdClickedEvent.Remove(this, &AppLovinInter::OnInterstitialClickedEvent);
  callbacks.OnAdHiddenEvent.Remove(this, &AppLovinInter::OnInterstitialHiddenEvent);
  callbacks.OnAdDisplayFailedEvent.Remove(this, &AppLovinInter::OnInterstitialAdFailedToDisplayEvent);
}

// The unit id is not compared with ADUnitId; QelAdManager adds a single interstitial unit, so the
// callback is taken as its own.
void AppLovinInter::OnInterstitialLoadedEvent(const std::string& /*unitId*/, const AdInfo* /*adInfo*/) { OnAdLoaded(); }

void AppLovinInter::OnInterstitialLoadFailedEvent(const std::string& unitId, const AdErrorInfo& errorInfo) {
  Log::Info("AppLovinInter OnAdFailed arg1 " + unitId + " error: " + errorInfo.Message);
  OnAdFailed(unitId, errorInfo.Message);
}

void AppLovinInter::OnInterstitialDisplayedEvent(const std::string& unitId, const AdInfo* adInfo) {
  // A null adInfo skips only the log line; OnAdShownEvent is raised either way. CurrentStatus
  // stays as it was until the close.
  if (adInfo != nullptr) {
    Log::Info("AppLovinInter OnAdDisplayedEvent " + unitId + "  " + ToText(adInfo->Revenue));
  }
  OnAdShownEvent.Raise();
}

void AppLovinInter::OnInterstitialClickedEvent(const std::string& unitId, const AdInfo* /*adInfo*/) {
  Log::Info("AppLovinInter onAdClicked " + unitId);
}

void AppLovinInter::OnInterstitialHiddenEvent(const std::string& unitId, const AdInfo* /*adInfo*/) {
  Log::Info("AppLovinInter OnInterstitialHiddenEvent " + unitId);
  OnAdClosed();
}

// Ends in the same step as a normal close, so the unit reloads at once; the failure does not add
// to _numberOfFailes or start the retry wait.
void AppLovinInter::OnInterstitialAdFailedToDisplayEvent(const std::string& unitId, const AdErrorInfo& /*errorInfo*/,
                                                         const AdInfo* /*adInfo*/) {
  Log::Info("AppLovinInter OnInterstitialAdFailedToDisplayEvent " + unitId);
  OnAdClosed();
}

}  // namespace jg
