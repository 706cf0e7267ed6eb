#include "publishing/ads/qel_ad_base.h"

#include <limits>

#include "platform/core/log.h"
#include "publishing/core/send_qel_event.h"

namespace jg {

void QelAdBase::Init(std::string adUnitId) { ADUnitId = std::move(adUnitId); }

void QelAdBase::OnAdLoaded() {
  Log::Info("OnAdLoaded " + UnitType);
  _numberOfFailes = 0;
  ChangeStatus(AdStatus::Ready);
  // Raised before the event goes out, so what a subscriber reports reaches the server first.
  OnAdReadyEvent.Raise();
  SendQelEvent("AD_LOADED_" + UnitType, -1.0f, "");
}

void QelAdBase::OnAdFailed(const std::string& /*unitId*/, const std::string& errorMsg) {
  Log::Info("OnAdFailed " + UnitType);
  // The count has no ceiling in practice; it only stops short of wrapping round.
  if (_numberOfFailes < std::numeric_limits<std::int32_t>::max()) {
    ++_numberOfFailes;
  }
  SendQelEvent("AD_FAILED_" + UnitType, static_cast<float>(_numberOfFailes), "error message: " + errorMsg);
  StartRoutine(OnAdFailedCoroutine());
}

Routine QelAdBase::OnAdFailedCoroutine() {
  // Taken now: a later failure or load must not change a wait already under way.
  const std::int64_t waitSeconds = static_cast<std::int64_t>(_numberOfFailes) * _adFailedWaitTime;
  co_await Seconds{static_cast<float>(waitSeconds)};
  LoadAd();
}

void QelAdBase::OnAdClosed() {
  SendQelEvent("AD_CLOSED_" + UnitType, -1.0f, "");
  ChangeStatus(AdStatus::Idle);
  LoadAd();
  OnAdClosedEvent.Raise();
}

}  // namespace jg
