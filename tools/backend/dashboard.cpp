/*
 * Turns the stored events into the dashboard's figures and those figures into JSON. BuildDashboard
 * reads the store through three queries, shapes the rows into a DashboardView, and DashboardJson
 * later serialises that view without touching the store. Both halves rely on FunnelSteps: a
 * session's reachedAt has one slot per step in the same order, so the step's index links label,
 * time and total. The caller passes in the current time, and times are handled as fixed-width UTC
 * text that sorts in time order.
 */
#include "tools/backend/dashboard.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>
#include <map>

namespace jg::backend {
namespace {

// The page's script fills in the quiet minutes itself and counts back 59 minutes from the last
// one, so a change here needs the same change there.
constexpr int kChartMinutes = 60;
// The store applies this limit before FunnelsOf filters by session, so with a session id given the
// funnel lists at most that one session.
constexpr int kFunnelSessions = 50;

// UTC text in the store's own format ("yyyy-MM-dd HH:mm:ss"), so minutes compare as text.
std::string UtcSecondText(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm parts{};
  // gmtime_r fills the caller's own struct; gmtime would share one static buffer between the
  // server's threads.
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

// The minutes of the chart's hour that had events: the store's latest ones that are not older.
std::vector<MinuteCount> ChartMinutes(const EventStore& events, const std::optional<std::string>& sessionUid,
                                      std::chrono::system_clock::time_point now) {
  // Both ends are inclusive, hence one minute less than the chart's length. At 12:30:45 the window
  // runs from "11:31" to "12:30", which is 60 minutes; the cut to 16 characters drops the seconds
  // to match MinuteCount::minute.
  const std::string first = UtcSecondText(now - std::chrono::minutes(kChartMinutes - 1)).substr(0, 16);
  const std::string last = UtcSecondText(now).substr(0, 16);
  std::vector<MinuteCount> minutes = events.CountsPerMinute(sessionUid, kChartMinutes);
  // The store returns the latest minutes that had events, however old, so a quiet system would
  // otherwise show yesterday's counts. The upper bound drops minutes dated after now, which can
  // exist when the clock has been set back.
  std::erase_if(minutes, [&](const MinuteCount& minute) { return minute.minute < first || minute.minute > last; });
  return minutes;
}

// HEIGHT_UPGRADE belongs to two steps and so appears twice in the list. FunnelsOf keeps the
// earliest time per step, so even a repeated arrival would not change its result.
std::vector<std::string> AllFunnelEvents() {
  std::vector<std::string> names;
  for (const FunnelStep& step : FunnelSteps()) {
    names.insert(names.end(), step.events.begin(), step.events.end());
  }
  return names;
}

// Groups the arrivals by session and gives every step the earliest time among its events. Sessions
// are created in the order their first arrival is met, which is what the reversal at the end
// relies on.
std::vector<SessionFunnel> FunnelsOf(const std::vector<FirstArrival>& arrivals,
                                     const std::optional<std::string>& sessionUid) {
  const std::vector<FunnelStep>& steps = FunnelSteps();
  std::vector<SessionFunnel> sessions;
  // Holds positions rather than pointers, because the vector may move its elements as it grows.
  std::map<std::string, std::size_t> indexOf;
  for (const FirstArrival& arrival : arrivals) {
    if (sessionUid && arrival.sessionUid != *sessionUid) {
      continue;
    }
    // The current size is the index the new entry will get from the push_back below; for a session
    // already known, the stored index stays as it was.
    auto [slot, added] = indexOf.try_emplace(arrival.sessionUid, sessions.size());
    if (added) {
      // The slots are created up front, one empty one per step, so that reachedAt can be indexed
      // by step here and in DashboardJson without a size check.
      sessions.push_back({arrival.sessionUid, std::vector<std::optional<std::string>>(steps.size())});
    }
    SessionFunnel& session = sessions[slot->second];
    // The loop goes on after a match because one event can reach several steps: HEIGHT_UPGRADE
    // fills both "first round" and "first upgrade".
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (std::find(steps[i].events.begin(), steps[i].events.end(), arrival.event) == steps[i].events.end()) {
        continue;
      }
      std::optional<std::string>& reached = session.reachedAt[i];
      // A step with several events takes the earliest. If SHOW_INTER_CALLED came at 12:03 and
      // HEIGHT_UPGRADE at 12:01, "first round" is dated 12:01. Comparing text works because the
      // store's times have a fixed width.
      if (!reached || arrival.receivedAt < *reached) {
        reached = arrival.receivedAt;
      }
    }
  }
  // Arrivals come oldest first; the dashboard lists the newest session on top.
  std::reverse(sessions.begin(), sessions.end());
  return sessions;
}

std::int64_t CountOf(const std::map<std::string, std::int64_t>& counts, const std::string& name) {
  const auto found = counts.find(name);
  return found != counts.end() ? found->second : 0;
}

// Builds the event names from the format, for example "AD_LOADED_RV" and "SHOW_RV_CALLED". A
// format without events still gets its row, with zeros, so the table keeps its shape.
std::vector<AdFormatCounts> AdCountsOf(const std::map<std::string, std::int64_t>& counts) {
  std::vector<AdFormatCounts> ads;
  for (const char* const name : {"BANNER", "INTER", "RV"}) {
    const std::string format = name;
    ads.push_back({.format = format,
                   .loaded = CountOf(counts, "AD_LOADED_" + format),
                   .showCalls = CountOf(counts, "SHOW_" + format + "_CALLED"),
                   .impressions = CountOf(counts, "AD_CLOSED_" + format),
                   .loadFailures = CountOf(counts, "AD_FAILED_" + format)});
  }
  return ads;
}

}  // namespace

// The list is built once, on the first call, and lives until the program ends, so callers may keep
// the reference. Its order fixes the index used in reachedAt and in the JSON arrays; a new step
// needs its event names here and nothing else in the funnel code.
const std::vector<FunnelStep>& FunnelSteps() {
  // The game reports no round as such: a round has been played once the payout asks for an
  // advert or a video, or once the take has bought an upgrade.
  static const std::vector<FunnelStep> steps = {
      {"session start", {"SESSION_START"}},  {"first round", {"SHOW_INTER_CALLED", "SHOW_RV_CALLED", "HEIGHT_UPGRADE"}},
      {"first upgrade", {"HEIGHT_UPGRADE"}}, {"first video", {"AD_CLOSED_RV"}},
      {"session end", {"SESSION_END"}},
  };
  return steps;
}

// The same now gives the displayed time and the chart's window, so the two cannot disagree. A
// StoreUnavailable from a query passes through to the caller, and no partly filled view is
// returned.
DashboardView BuildDashboard(const EventStore& events, const std::optional<std::string>& sessionUid,
                             std::chrono::system_clock::time_point now) {
  DashboardView view;
  view.sessionUid = sessionUid;
  view.now = UtcSecondText(now);
  view.perMinute = ChartMinutes(events, sessionUid, now);
  view.sessions = FunnelsOf(events.FirstArrivals(AllFunnelEvents(), kFunnelSessions), sessionUid);
  view.ads = AdCountsOf(events.CountsByName(sessionUid));
  return view;
}

std::string DashboardJson(const DashboardView& view) {
  using Json = nlohmann::ordered_json;
  Json document = Json::object();
  document["session"] = view.sessionUid ? Json(*view.sessionUid) : Json(nullptr);
  document["now"] = view.now;
  // Set to an array before the loop, so that an hour without events is sent as [] and not as null;
  // the script reads its length and maps over it.
  document["per_minute"] = Json::array();
  for (const MinuteCount& minute : view.perMinute) {
    document["per_minute"].push_back({{"minute", minute.minute}, {"count", minute.count}});
  }
  Json steps = Json::array();
  for (const FunnelStep& step : FunnelSteps()) {
    steps.push_back(step.label);
  }
  Json reached = Json::array();
  for (std::size_t i = 0; i < FunnelSteps().size(); ++i) {
    // Steps are counted independently, so a later step can have a higher total than an earlier
    // one. If two sessions have a time for "first video" and one for "first upgrade", the totals
    // are 2 and 1. The index is valid because FunnelsOf sized reachedAt from the same step list.
    reached.push_back(std::count_if(view.sessions.begin(), view.sessions.end(),
                                    [i](const SessionFunnel& session) { return session.reachedAt[i].has_value(); }));
  }
  Json sessions = Json::array();
  for (const SessionFunnel& session : view.sessions) {
    Json times = Json::array();
    for (const auto& time : session.reachedAt) {
      // A step not reached is sent as null, which keeps the later times in their columns; the
      // script draws it as an empty cell.
      times.push_back(time ? Json(*time) : Json(nullptr));
    }
    sessions.push_back({{"session_uid", session.sessionUid}, {"reached_at", std::move(times)}});
  }
  document["funnel"] = {
      {"steps", std::move(steps)}, {"reached", std::move(reached)}, {"sessions", std::move(sessions)}};
  document["ads"] = Json::array();
  for (const AdFormatCounts& ad : view.ads) {
    document["ads"].push_back({{"format", ad.format},
                               {"loaded", ad.loaded},
                               {"show_calls", ad.showCalls},
                               {"impressions", ad.impressions},
                               {"load_failures", ad.loadFailures}});
  }
  // Session ids came from outside; bytes that are not UTF-8 are replaced instead of failing the answer.
  return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace jg::backend
