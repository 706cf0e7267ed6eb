#pragma once
// AppLovinBanner: the banner unit on the mediation SDK. A banner has no close: once loaded it stays
// Ready, and it is only ever shown, never hidden.

#include <string>

#include "platform/ads_sdk/ad_info.h"
#include "publishing/ads/qel_banner.h"

namespace jg {

class MediationSdk;

class AppLovinBanner : public QelBanner {
 public:
  AppLovinBanner() { _adFailedWaitTime = 4; }

  void Init(std::string adUnitId) override;
  void LoadAd() override;
  // Always true: the SDK shows the strip once it has an ad.
  bool Show() override;

 protected:
  void TearDown() override;

 private:
  MediationSdk* Sdk() const;
  void OnBannerAdLoadedEvent(const std::string& unitId, const AdInfo* adInfo);
  void OnBannerAdLoadFailedEvent(const std::string& unitId, const AdErrorInfo& errorInfo);
  void OnBannerAdClickedEvent(const std::string& unitId, const AdInfo* adInfo);
};

}  // namespace jg
