/*
 * Runs a rewarded video through load, show, reward, close and reload on the mediation SDK. Init
 * stores the unit id and subscribes to the SDK's rewarded callbacks, which then drive the shared
 * QelAdBase steps. The reward and the close arrive as two separate callbacks and are passed on as
 * two separate events, so a listener has to remember the first until the second comes. TearDown
 * removes what Init added.
 */
#include "publishing/ads/app_lovin_rv.h"

#include "platform/ads_sdk/mediation_sdk.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"

namespace jg {

MediationSdk* AppLovinRv::Sdk() const { return GetEngine().GetSystem<MediationSdk>(); }

void AppLovinRv::Init(std::string adUnitId) {
  ADUnitId = std::move(adUnitId);
  UnitType = "RV";
  MediationSdk* sdk = Sdk();
  if (sdk == nullptr) {
    Log::Error("AppLovinRv: no mediation SDK");
    return;
  }
  // These are the callbacks of the rewarded format only; the interstitial and banner units
  // subscribe to their own sets on the same SDK.
  AdFormatCallbacks& callbacks = sdk->Rewarded;
  callbacks.OnAdLoadedEvent.Add(this, &AppLovinRv::OnRewardedAdLoadedEvent);
  callbacks.OnAdLoadFailedEvent.Add(this, &AppLovinRv::OnRewardedAdLoadFailedEvent);
  callbacks.OnAdDisplayedEvent.Add(this, &AppLovinRv::OnRewardedAdDisplayedEvent);
  callbacks.OnAdClickedEvent.Add(this, &AppLovinRv::OnRewardedAdClickedEvent);
  callbacks.OnAdHiddenEvent.Add(this, &AppLovinRv::OnRewardedAdHiddenEvent);
  callbacks.OnAdDisplayFailedEvent.Add(this, &AppLovinRv::OnRewardedAdFailedToDisplayEvent);
  callbacks.OnAdReceivedRewardEvent.Add(this, &AppLovinRv::OnAdReceivedRewardEvent);
}

void AppLovinRv::LoadAd() {
  Log::Info("RV LoadAd()");
  if (MediationSdk* sdk = Sdk()) {
    sdk->LoadRewardedAd(ADUnitId);
  }
}

bool AppLovinRv::Show() {
  MediationSdk* sdk = Sdk();
  // Without an SDK or a ready video nothing is started and no callback follows from this call, so
  // false is the caller's only sign.
  if (sdk == nullptr || !sdk->IsRewardedAdReady(ADUnitId)) {
    return false;
  }
  sdk->ShowRewardedAd(ADUnitId);
  return true;
}

void AppLovinRv::TearDown() {
  MediationSdk* sdk = Sdk();
  if (sdk == nullptr) {
    return;
  }
  // Each Add in Init has its Remove here, the reward callback included; keep the two lists in
  // step.
  AdFormatCallbacks& callbacks = sdk->Rewarded;
  callbacks.OnAdLoadedEvent.Remove(this, &AppLovinRv::OnRewardedAdLoadedEvent);
  callbacks.OnAdLoadFailedEvent.Remove(this, &AppLovinRv::OnRewardedAdLoadFailedEvent);
  callbacks.OnAdDisplayedEvent.Remove(this, &AppLovinRv::OnRewardedAdDisplayedEvent);
  callbacks.OnAdClickedEvent.Remove(this, &AppLovinRv::OnRewardedAdClickedEvent);
  callbacks.OnAdHiddenEvent.Remove(this, &AppLovinRv::OnRewardedAdHiddenEvent);
  callbacks.OnAdDisplayFailedEvent.Remove(this, &AppLovinRv::OnRewardedAdFailedToDisplayEvent);
  callbacks.OnAdReceivedRewardEvent.Remove(this, &AppLovinRv::OnAdReceivedRewardEvent);
}

void AppLovinRv::OnRewardedAdLoadedEvent(const std::string& /*unitId*/, const AdInfo* /*adInfo*/) { OnAdLoaded(); }

// The base counts the failure and calls LoadAd again after a wait that grows with the count: the
// third failure in a row waits 3 x 4 = 12 seconds. A successful load sets the count back to 0.
void AppLovinRv::OnRewardedAdLoadFailedEvent(const std::string& unitId, const AdErrorInfo& errorInfo) {
  Log::Info("AppLovinRv OnAdFailed arg1 " + unitId + " error: " + errorInfo.Message);
  OnAdFailed(unitId, errorInfo.Message);
}

// Only logs. CurrentStatus is not changed when the video appears; it goes to Idle at the close.
void AppLovinRv::OnRewardedAdDisplayedEvent(const std::string& unitId, const AdInfo* adInfo) {
  if (adInfo != nullptr) {
    Log::Info("AppLovinRv OnAdDisplayedEvent " + unitId + "  " + ToText(adInfo->Revenue));
  }
}

void AppLovinRv::OnRewardedAdClickedEvent(const std::string& unitId, const AdInfo* /*adInfo*/) {
  Log::Info("AppLovinRv onAdClicked " + unitId);
}

void AppLovinRv::OnRewardedAdHiddenEvent(const std::string& unitId, const AdInfo* /*adInfo*/) {
  Log::Info("AppLovinRv OnRVHiddenEvent " + unitId);
  OnAdClosed();
}

// Treated as a close without a reward: listeners to OnAdClosedEvent are released and the next
// video is requested at once.
void AppLovinRv::OnRewardedAdFailedToDisplayEvent(const std::string& unitId, const AdErrorInfo& /*errorInfo*/,
                                                  const AdInfo* /*adInfo*/) {
  Log::Info("AppLovinRv OnInterstitialAdFailedToDisplayEvent " + unitId);
  OnAdClosed();
}

// Passes on only the fact that a reward was granted; the reward's own values are dropped. The
// status does not change and no reload starts here, as both belong to the close.
void AppLovinRv::OnAdReceivedRewardEvent(const std::string& /*unitId*/, const AdReward& /*reward*/,
                                         const AdInfo* /*adInfo*/) {
  Log::Info("OnAdReceivedRewardEvent");
  OnRewardedReceived.Raise();
}

}  // namespace jg
