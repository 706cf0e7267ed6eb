#pragma once
// QelAdBase: one ad unit (banner, interstitial or rewarded video) bound to one mediation ad unit id.
// It keeps the unit's status, reports loads, failures and closes to the event server, retries a
// failed load after count x 4 seconds, reloads after every close, and tells the game through four
// callbacks. The mediation adapters derive from it and feed it the SDK's callbacks.

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/multicast.h"
#include "platform/core/routine.h"
#include "publishing/ads/ad_status.h"

namespace jg {

class QelAdBase : public Component {
 public:
  Multicast<> OnRewardedReceived;
  Multicast<> OnAdShownEvent;
  Multicast<> OnAdReadyEvent;
  Multicast<> OnAdClosedEvent;

 protected:
  std::int32_t _numberOfFailes = 0;
  std::int32_t _adFailedWaitTime = 4;

 public:
  std::string ADUnitId;
  std::string UnitType;
  AdStatus CurrentStatus = AdStatus::Idle;

  virtual void LoadAd() = 0;
  virtual bool Show() = 0;

  // Stores the unit id; the adapters also set the unit type and subscribe to the SDK.
  virtual void Init(std::string adUnitId);
  bool IsReady() const { return CurrentStatus == AdStatus::Ready; }
  std::int32_t NumberOfFailes() const { return _numberOfFailes; }

  void OnDestroyed() override { TearDown(); }

 protected:
  // Undoes what the adapter's Init subscribed; runs when the component is destroyed.
  virtual void TearDown() = 0;

  void ChangeStatus(AdStatus status) { CurrentStatus = status; }
  void OnAdLoaded();
  void OnAdFailed(const std::string& unitId, const std::string& errorMsg);
  void OnAdClosed();
  Routine OnAdFailedCoroutine();
};

}  // namespace jg
