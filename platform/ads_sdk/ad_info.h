#pragma once
// What the mediation SDK hands its callbacks: the shown ad, a failure, a granted reward and the SDK's
// own configuration once it has started.

#include <string>

namespace jg {

struct AdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;     // "BANNER", "INTER", "REWARDED"
  std::string NetworkName;  // the simulated network that filled the request
  double Revenue = 0.0;     // in dollars, as the SDK reports an impression
};

struct AdErrorInfo {
  int Code = 0;
  std::string Message;
};

struct AdReward {
  std::string Label;
  int Amount = 0;
};

struct SdkConfiguration {
  bool IsSuccessfullyInitialized = true;
  std::string CountryCode;
};

}  // namespace jg
