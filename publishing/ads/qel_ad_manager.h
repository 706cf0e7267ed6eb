#pragma once
// QelAdManager: owns the game's three ad units and the start of the mediation SDK. On creation it
// adds the adapters to its own object ("QelManager") and keeps that object for the whole run; when
// the root hands it the configuration it takes the unit ids from it, starts the SDK and, once the SDK
// is up, loads the units and raises OnAdsInit. Game code asks it to show an ad.

#include <string>

#include "platform/ads_sdk/ad_info.h"
#include "platform/core/component.h"
#include "platform/core/multicast.h"
#include "platform/core/ref.h"

namespace jg {

class AppLovinBanner;
class AppLovinInter;
class AppLovinRv;
class MediationSdk;
class QelAdBase;
class QelBanner;
class QelInter;
class QelRewarded;
struct QelConfigJson;

class QelAdManager : public Component {
 public:
  bool AutoShowBanner = false;
  // Scene values until InitMediation replaces them with the configuration's.
  std::string AndroidBannerId;
  std::string AndroidRVId;
  std::string AndroidInterId;

 private:
  Ref<AppLovinBanner> _banner;
  Ref<AppLovinRv> _rv;
  Ref<AppLovinInter> _inter;

 public:
  Multicast<> OnAdsInit;

  // The mediation SDK key, from the settings (a secret: it is never logged).
  std::string MediationSdkKey;

  QelBanner* Banner() const;
  QelRewarded* RewardedVideo() const;
  QelInter* Inter() const;

  void InitMediation(const QelConfigJson& conf);
  void OnMediationSdkInitialized();

  void ShowBanner();
  void ShowInter();
  void ShowRv();

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  MediationSdk* Sdk() const;
  void OnSdkInitializedEvent(const SdkConfiguration& configuration);
  // Reports the show request and shows the unit when it is Ready; `label` names it in the log line.
  void ShowUnit(QelAdBase* unit, const std::string& eventName, const std::string& label);
};

}  // namespace jg
