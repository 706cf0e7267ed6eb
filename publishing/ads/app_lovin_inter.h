#pragma once
// AppLovinInter: the interstitial unit on the mediation SDK. It turns the SDK's interstitial
// callbacks into the unit's loaded, failed and closed steps; a display failure counts as a close, so
// whoever waits for the ad to end is always released.

#include <string>

#include "platform/ads_sdk/ad_info.h"
#include "publishing/ads/qel_inter.h"

namespace jg {

class MediationSdk;

class AppLovinInter : public QelInter {
 public:
  AppLovinInter() { _adFailedWaitTime = 4; }

  void Init(std::string adUnitId) override;
  void LoadAd() override;
  bool Show() override;

 protected:
  void TearDown() override;

 private:
  MediationSdk* Sdk() const;
  void OnInterstitialLoadedEvent(const std::string& unitId, const AdInfo* adInfo);
  void OnInterstitialLoadFailedEvent(const std::string& unitId, const AdErrorInfo& errorInfo);
  void OnInterstitialDisplayedEvent(const std::string& unitId, const AdInfo* adInfo);
  void OnInterstitialClickedEvent(const std::string& unitId, const AdInfo* adInfo);
  void OnInterstitialHiddenEvent(const std::string& unitId, const AdInfo* adInfo);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& unitId, const AdErrorInfo& errorInfo,
                                            const AdInfo* adInfo);
};

}  // namespace jg
