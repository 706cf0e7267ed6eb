#pragma once
// QelEvent: one analytics event as it goes to the event server: name, value, comment, the moment it
// was made, and the identity of the run (the shared User).

#include <memory>
#include <string>

#include "platform/core/date_time.h"
#include "publishing/core/qel_user.h"

namespace jg {

class QelEvent {
 public:
  // Set once per run by the SDK root; every event appends it.
  static inline std::shared_ptr<QelUser> User;

  QelEvent(std::string eventName, float eventNumValue, std::string comment);

  // The whole query string, without the leading "?".
  std::string ToGetQueryString() const;

  const std::string& EventName() const { return _eventName; }
  float EventNumValue() const { return _eventNumValue; }
  const std::string& Comment() const { return _comment; }
  const DateTime& CreatedAtUtc() const { return _createdAtUtc; }
  const DateTime& CreatedAtLocal() const { return _createdAtLocal; }

 private:
  std::string _comment;
  std::string _eventName;
  float _eventNumValue = -1.0f;
  DateTime _createdAtUtc;
  DateTime _createdAtLocal;
};

}  // namespace jg
