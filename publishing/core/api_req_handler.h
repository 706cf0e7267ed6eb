#pragma once
// ApiReqHandler: the request routine of event reporting. One GET per event, sent once, never
// retried; a network failure is logged and the event is lost.

#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace jg {

class ApiReqHandler : public Component {
 public:
  // The event server's base address (its path is "/plom/sendEvent"), from the settings.
  static void SetEventServerUrl(std::string baseUrl) { eventServerUrl_ = std::move(baseUrl); }
  static const std::string& EventServerUrl() { return eventServerUrl_; }
  // The base with "/vesk/events" appended.
  static std::string EventsEndpoint() { return eventServerUrl_ + "/vesk/events"; }

  static Routine SendEventRequest(std::string getQuery);

 private:
  static inline std::string eventServerUrl_;
};

}  // namespace jg
