#pragma once
// BackendRoutes: what the backend answers, apart from how requests arrive. A request is its method
// and its raw target; an answer is a status, a content type, a body and any extra headers. The
// server in front (HttpServer) enforces the limits on size and time before a request gets here.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/backend/event_store.h"
#include "tools/backend/query_string.h"

namespace jg::backend {

inline constexpr const char* kConfigPath = "/config.json";
inline constexpr const char* kTimePath = "/api/timezone/Etc/UTC";
inline constexpr const char* kEventServerPath = "/plom/sendEvent";
inline constexpr const char* kEventsPath = "/plom/sendEvent/vesk/events";

struct BackendRequest {
  std::string method{};
  std::string target{};  // as sent: the path and the query, still encoded
};

struct BackendAnswer {
  int status = 200;
  std::string contentType = "text/plain";
  std::string body{};
  std::vector<std::pair<std::string, std::string>> headers{};
};

class BackendRoutes {
 public:
  BackendRoutes(std::string configDocument, double clockOffsetSeconds, BackendClock clock, EventStore& events);

  BackendAnswer Answer(const BackendRequest& request) const;

 private:
  BackendAnswer StoreEvent(const SplitTarget& target, const QueryParameters& query) const;
  BackendAnswer EventsAsJson(const QueryParameters& query) const;
  BackendAnswer EventsAsPage(const QueryParameters& query) const;

  std::string configDocument_;
  double clockOffsetSeconds_;
  BackendClock clock_;
  EventStore& events_;
};

}  // namespace jg::backend
