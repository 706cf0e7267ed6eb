#pragma once
// What the backend shows of its events: an HTML page for people and JSON for tools. Every stored
// text is escaped on the way out; events are outside input.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/backend/event_store.h"

namespace jg::backend {

struct EventsView {
  std::vector<StoredEvent> events;  // newest first
  std::map<std::string, std::int64_t> counts;
  std::optional<std::string> sessionUid;
  std::int64_t total = 0;  // every stored event, unfiltered
};

std::string HtmlEscape(const std::string& text);
std::string EventsPage(const EventsView& view);
std::string EventsJson(const EventsView& view);

}  // namespace jg::backend
