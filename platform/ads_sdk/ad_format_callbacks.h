#pragma once
// The mediation SDK's callbacks for one ad format. Every callback carries the ad unit identifier;
// the ad information may be absent (nullptr), as a real network sometimes leaves it out.

#include <string>

#include "platform/ads_sdk/ad_info.h"
#include "platform/core/multicast.h"

namespace jg {

struct AdFormatCallbacks {
  Multicast<const std::string&, const AdInfo*> OnAdLoadedEvent;
  Multicast<const std::string&, const AdErrorInfo&> OnAdLoadFailedEvent;
  Multicast<const std::string&, const AdInfo*> OnAdClickedEvent;
  Multicast<const std::string&, const AdInfo*> OnAdDisplayedEvent;
  Multicast<const std::string&, const AdInfo*> OnAdHiddenEvent;
  Multicast<const std::string&, const AdErrorInfo&, const AdInfo*> OnAdDisplayFailedEvent;
  Multicast<const std::string&, const AdReward&, const AdInfo*> OnAdReceivedRewardEvent;

  // Subscribers still listening, over all seven callbacks; teardown tests expect 0.
  std::size_t SubscriberCount() const {
    return OnAdLoadedEvent.Count() + OnAdLoadFailedEvent.Count() + OnAdClickedEvent.Count() +
           OnAdDisplayedEvent.Count() + OnAdHiddenEvent.Count() + OnAdDisplayFailedEvent.Count() +
           OnAdReceivedRewardEvent.Count();
  }
};

}  // namespace jg
