#pragma once
// AppLovinRv: the rewarded-video unit on the mediation SDK. Like the interstitial unit, plus the
// SDK's reward callback, which it passes on as OnRewardedReceived.

#include <string>

#include "platform/ads_sdk/ad_info.h"
#include "publishing/ads/qel_rewarded.h"

namespace jg {

class MediationSdk;

class AppLovinRv : public QelRewarded {
 public:
  AppLovinRv() { _adFailedWaitTime = 4; }

  void Init(std::string adUnitId) override;
  void LoadAd() override;
  bool Show() override;

 protected:
  void TearDown() override;

 private:
  MediationSdk* Sdk() const;
  void OnRewardedAdLoadedEvent(const std::string& unitId, const AdInfo* adInfo);
  void OnRewardedAdLoadFailedEvent(const std::string& unitId, const AdErrorInfo& errorInfo);
  void OnRewardedAdDisplayedEvent(const std::string& unitId, const AdInfo* adInfo);
  void OnRewardedAdClickedEvent(const std::string& unitId, const AdInfo* adInfo);
  void OnRewardedAdHiddenEvent(const std::string& unitId, const AdInfo* adInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& unitId, const AdErrorInfo& errorInfo, const AdInfo* adInfo);
  void OnAdReceivedRewardEvent(const std::string& unitId, const AdReward& reward, const AdInfo* adInfo);
};

}  // namespace jg
