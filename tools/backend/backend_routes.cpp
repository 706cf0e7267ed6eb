/*
 * Answers a request from its method and raw target alone, without touching a socket.
 * BackendRoutes::Answer turns away other methods, splits and parses the target once, and picks the
 * answer by exact path. An event request writes to the store; the list and the page read it
 * through a shared EventsView, and the statistics read it through the dashboard. An event that is
 * turned down, or a list or page that finds the store unavailable, gives a 503 with a hint to
 * retry.
 */
#include "tools/backend/backend_routes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>

#include "tools/backend/backend_pages.h"
#include "tools/backend/dashboard.h"

namespace jg::backend {
namespace {

constexpr int kDefaultListLimit = 100;
constexpr int kMaxListLimit = 1000;

BackendAnswer Json(std::string body) {
  return {.status = 200, .contentType = "application/json", .body = std::move(body)};
}

// The page and its script take their data from this backend alone.
constexpr const char* kPagePolicy = "default-src 'self'; img-src 'self' data:; style-src 'unsafe-inline'";

// gmtime_r writes into the caller's own struct, where gmtime would share one between threads. The
// +00:00 is literal because the parts are UTC.
std::string UtcText(std::time_t seconds) {
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &parts);
  return text;
}

std::string WorldTimeAnswer(std::chrono::system_clock::time_point now, double offsetSeconds) {
  const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count() + offsetSeconds;
  // floor also rounds times before 1970 down: -0.5 becomes -1, where a plain cast would give 0.
  const auto unixtime = static_cast<std::int64_t>(std::floor(seconds));
  nlohmann::ordered_json answer = nlohmann::ordered_json::object();
  answer["abbreviation"] = "UTC";
  answer["timezone"] = "Etc/UTC";
  answer["utc_offset"] = "+00:00";
  answer["utc_datetime"] = UtcText(static_cast<std::time_t>(unixtime));
  answer["unixtime"] = unixtime;
  return answer.dump();
}

// Picks out only the known names. Other keys survive in the raw query, which StoreEvent passes
// along. A known key without a value gives an empty string, and one that was not sent gives no
// entry.
std::map<std::string, std::string> EventFieldsOf(const QueryParameters& query) {
  std::map<std::string, std::string> fields;
  for (const std::string& name : EventFieldNames()) {
    // A key sent twice keeps its first value; the raw query still shows both.
    if (auto value = FirstValue(query, name)) {
      fields[name] = std::move(*value);
    }
  }
  return fields;
}

// limit=0 and negative numbers become 1, and 5000 becomes 1000. Text such as abc, or a number too
// large for int, makes stoi throw and gives the default. stoi stops at the first character that is
// no digit, so 20x counts as 20.
int ListLimitOf(const QueryParameters& query) {
  const auto text = FirstValue(query, "limit");
  if (!text) {
    return kDefaultListLimit;
  }
  try {
    return std::clamp(std::stoi(*text), 1, kMaxListLimit);
  } catch (const std::exception&) {
    return kDefaultListLimit;
  }
}

// An empty session, as the page's form sends it when the box is blank, means no filter.
std::optional<std::string> SessionFilterOf(const QueryParameters& query) {
  if (auto session = FirstValue(query, "session"); session && !session->empty()) {
    return session;
  }
  return std::nullopt;
}

// The counts follow the session filter, but the total does not. These are separate reads, so an
// event stored between them may show in one and not in another.
EventsView ViewFor(const QueryParameters& query, const EventStore& events) {
  EventsView view;
  view.sessionUid = SessionFilterOf(query);
  view.events = events.Latest({.sessionUid = view.sessionUid, .limit = ListLimitOf(query)});
  view.counts = events.CountsByName(view.sessionUid);
  view.total = events.Count();
  return view;
}

// The sender may try again later; nothing was stored or read.
BackendAnswer Unavailable(const std::string& reason) {
  return {.status = 503, .body = reason + "\n", .headers = {{"Retry-After", "1"}}};
}

}  // namespace

// The store is kept by reference and must outlive this object.
BackendRoutes::BackendRoutes(std::string configDocument, double clockOffsetSeconds, BackendClock clock,
                             EventStore& events)
    : configDocument_(std::move(configDocument)),
      clockOffsetSeconds_(clockOffsetSeconds),
      clock_(std::move(clock)),
      events_(events) {}

BackendAnswer BackendRoutes::Answer(const BackendRequest& request) const {
  // Comes before any parsing, so a refused request does not reach the store. HEAD is refused too.
  // HTTP asks for the Allow header with a 405.
  if (request.method != "GET") {
    return {.status = 405, .body = "only GET is served here\n", .headers = {{"Allow", "GET"}}};
  }
  // The path is compared after decoding, so /events%2Ejson reaches the list as well, while a
  // trailing slash makes it a different path and gives 404.
  const SplitTarget target = SplitRequestTarget(request.target);
  const QueryParameters query = ParseQuery(target.rawQuery);
  if (target.path == kConfigPath) {
    return Json(configDocument_);
  }
  if (target.path == kTimePath) {
    return Json(WorldTimeAnswer(clock_(), clockOffsetSeconds_));
  }
  if (target.path == kEventsPath) {
    return StoreEvent(target, query);
  }
  if (target.path == "/events.json") {
    return EventsAsJson(query);
  }
  if (target.path == "/stats.json") {
    return Json(DashboardJson(BuildDashboard(events_, SessionFilterOf(query), clock_())));
  }
  if (target.path == "/dashboard.js") {
    return {.contentType = "text/javascript; charset=utf-8", .body = kDashboardScript};
  }
  if (target.path == "/") {
    return EventsAsPage(query);
  }
  return {.status = 404};
}

// Any outcome but Stored gives 503, which invites the sender to try again; an exception gives 500
// with its text and no such hint.
BackendAnswer BackendRoutes::StoreEvent(const SplitTarget& target, const QueryParameters& query) const {
  try {
    if (events_.Add(EventFieldsOf(query), target.rawQuery) == AddOutcome::Stored) {
      return {.body = "ok\n"};
    }
    return Unavailable("the event was not stored");
  } catch (const std::exception& error) {
    return {.status = 500, .body = std::string(error.what()) + "\n"};
  }
}

// Only StoreUnavailable is turned into an answer here; other exceptions pass on to the caller.
BackendAnswer BackendRoutes::EventsAsJson(const QueryParameters& query) const {
  try {
    return Json(EventsJson(ViewFor(query, events_)));
  } catch (const StoreUnavailable& error) {
    return Unavailable(error.what());
  }
}

BackendAnswer BackendRoutes::EventsAsPage(const QueryParameters& query) const {
  try {
    return {.contentType = "text/html; charset=utf-8",
            .body = EventsPage(ViewFor(query, events_)),
            .headers = {{"Content-Security-Policy", kPagePolicy}}};
  } catch (const StoreUnavailable& error) {
    return Unavailable(error.what());
  }
}

}  // namespace jg::backend
