#pragma once
// The one way the publishing layer reports an event: build it and hand it to the single sender.
// Without a sender (a scene that lacks "QelManager") the event is dropped with an error line instead
// of taking the game down.

#include <string>

#include "platform/core/log.h"
#include "publishing/core/qel_event.h"
#include "publishing/core/qel_event_api.h"

namespace jg {

inline void SendQelEvent(std::string eventName, float eventNumValue, std::string comment) {
  QelEventApi* sender = QelEventApi::Instance();
  if (sender == nullptr) {
    Log::Error("No QelEventApi to send " + eventName);
    return;
  }
  sender->SendEvent(QelEvent(std::move(eventName), eventNumValue, std::move(comment)));
}

}  // namespace jg
