#include "publishing/core/qel_event.h"

#include <chrono>

#include "platform/core/application_context.h"
#include "platform/core/number_text.h"
#include "platform/core/world_clock.h"
#include "platform/device/device_info.h"
#include "platform/net/url_encoding.h"

namespace jg {

// Each application context starts without a user, as a run does until the SDK root makes one.
const ClassWideValues qelEventUser(QelEvent::User);
namespace {

// What an event says about the user when no identity has been made yet: every key, no values.
constexpr const char* kNoUserQuery =
    "user_uid=&session_uid=&os_info=&system_lang=&idfa=&os_version=&device_model=&device_name=&ab_test=";

}  // namespace

QelEvent::QelEvent(std::string eventName, float eventNumValue, std::string comment)
    : _comment(std::move(comment)), _eventName(std::move(eventName)), _eventNumValue(eventNumValue) {
  // One clock reading for both, so the two times of an event never straddle a second apart.
  const auto now = WorldClock::Now();
  _createdAtUtc = DateTime::FromUtc(now);
  _createdAtLocal = DateTime::FromLocal(now);
}

std::string QelEvent::ToGetQueryString() const {
  const DeviceInfo& application = Device::Info();
  const std::string createdAtUtc = _createdAtUtc.Format();
  std::string query;
  query.reserve(512);
  const auto add = [&query](const char* key, const std::string& value) {
    query += key;
    AppendQueryComponent(query, value);
  };
  add("game_name=", application.productName);
  add("&game_version=", application.version);
  add("&event=", _eventName);
  add("&event_num_value=", ToText(_eventNumValue));
  add("&comment=", _comment);
  add("&created_at_utc=", createdAtUtc);
  add("&created_at_local=", _createdAtLocal.Format());
  add("&created_at=", createdAtUtc);
  query += "&";
  query += User ? User->ToGetQueryString() : std::string(kNoUserQuery);
  return query;
}

}  // namespace jg
