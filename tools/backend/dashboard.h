#pragma once
// The dashboard's figures: events per minute, how far each session got in the game, and what the
// ad formats did. The page's own script draws them from DashboardJson and polls for fresh ones.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/backend/event_store.h"

namespace jg::backend {

// One stage a session may reach, reached by the first of any of its events.
struct FunnelStep {
  std::string label;
  std::vector<std::string> events;
};

// The stages in order: session start, first round, first upgrade, first video, session end.
const std::vector<FunnelStep>& FunnelSteps();

struct SessionFunnel {
  std::string sessionUid;
  std::vector<std::optional<std::string>> reachedAt;  // per step: when it was first reached
};

struct AdFormatCounts {
  std::string format;  // "BANNER", "INTER", "RV"
  std::int64_t loaded = 0;
  std::int64_t showCalls = 0;
  std::int64_t impressions = 0;  // shown and closed
  std::int64_t loadFailures = 0;
};

struct DashboardView {
  std::optional<std::string> sessionUid;
  std::string now;                      // the backend's clock, UTC "yyyy-MM-dd HH:mm:ss"
  std::vector<MinuteCount> perMinute;   // the hour up to `now`, minutes without events left out
  std::vector<SessionFunnel> sessions;  // the latest sessions, newest first
  std::vector<AdFormatCounts> ads;
};

// `now` is read from the backend's clock, the one that dates the events, so the chart's hour is the
// same whether the backend runs on the real clock or on a game's world clock.
DashboardView BuildDashboard(const EventStore& events, const std::optional<std::string>& sessionUid,
                             std::chrono::system_clock::time_point now);
std::string DashboardJson(const DashboardView& view);

// The page's script, served beside the page so the page needs nothing from elsewhere.
extern const char* const kDashboardScript;

}  // namespace jg::backend
