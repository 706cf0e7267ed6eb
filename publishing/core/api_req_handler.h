#pragma once
// ApiReqHandler: the request routine of event reporting. One GET per event, sent once, never
// retried; a network failure is logged and the event is lost.

#include <string>

#include "platform/core/application_context.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace jg {

class ApiReqHandler : public Component {
 public:
  // The event server's base address (its path is "/plom/sendEvent"), from the settings.
  static void SetEventServerUrl(std::string baseUrl) { BaseUrl().url = std::move(baseUrl); }
  static const std::string& EventServerUrl() { return BaseUrl().url; }
  // The base with "/vesk/events" appended.
  static std::string EventsEndpoint() { return EventServerUrl() + "/vesk/events"; }

  static Routine SendEventRequest(std::string getQuery);

 private:
  struct EventServer {
    std::string url;
  };
  static EventServer& BaseUrl() { return ApplicationContext::State<EventServer>(); }
};

}  // namespace jg
