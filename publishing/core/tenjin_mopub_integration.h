#pragma once
// TenjinMopubIntegration: the hook for forwarding ad impressions to attribution. Nothing calls it and
// it does nothing; it is kept so that an integration has its place.

#include <functional>
#include <string>

namespace jg {

class TenjinMopubIntegration {
 public:
  static inline bool _subscribed = false;  // read by nothing

  static void ListenForImpressions(const std::function<void(const std::string&)>& /*callback*/) {}
};

}  // namespace jg
