/*
 * Turns a view of the stored events into an HTML page or a JSON document, each built in memory and
 * returned as one string. The page shows a fixed choice of columns, passes stored text through
 * HtmlEscape, and lays out empty containers with ids beside its tables. The JSON carries the raw
 * query and each known field an event has. Neither reads the store: they show the view as given,
 * in its order.
 */
#include "tools/backend/backend_pages.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace jg::backend {
namespace {

// The columns the page shows; the JSON has every field.
const std::vector<std::string>& PageColumns() {
  // The names must match the keys of StoredEvent::fields, since one without a match shows as an
  // empty cell. EventsPage also picks out session_uid by this text to make it a link.
  static const std::vector<std::string> columns = {"event",       "event_num_value", "comment", "created_at_utc",
                                                   "session_uid", "user_uid",        "idfa",    "device_name"};
  return columns;
}

// A field the event lacks reads the same as one sent empty; EventsJson keeps the two apart by
// leaving the missing one out.
std::string FieldOf(const StoredEvent& event, const std::string& name) {
  const auto found = event.fields.find(name);
  return found != event.fields.end() ? found->second : "";
}

// Percent-encodes a value for a link back to this page.
std::string LinkValue(const std::string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : value) {
    // Needed for bytes from 0x80 up: where char is signed they are negative, which isalnum does
    // not accept and which would give a negative index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      // High half first: & is 0x26 and becomes %26.
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace

// Escapes both kinds of quotes, so the result fits inside a quoted attribute as well as between
// tags. Other bytes pass unchanged, including those that are not valid UTF-8.
std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string EventsPage(const EventsView& view) {
  std::string page =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>jellyglide events</title>"
      "<link rel=\"icon\" href=\"data:,\">"
      "<style>body{font-family:sans-serif;margin:1.5em}table{border-collapse:collapse}"
      "td,th{border:1px solid #ccc;padding:2px 6px;font-size:13px;text-align:left}"
      ".charts{display:flex;flex-wrap:wrap;gap:2em}.chart text{font-size:11px;fill:#333}"
      "#status{color:#777;font-size:12px}</style>"
      "<script src=\"/dashboard.js\" defer></script></head><body>\n"
      "<h1>jellyglide events</h1>\n";
  page += "<p id=\"total\">" + std::to_string(view.total) + " events stored.</p>\n";
  // The session text lands inside a double-quoted attribute, so a quote in it would end the
  // attribute if it were not escaped.
  page += "<form method=\"get\" action=\"/\">Session: <input name=\"session\" size=\"40\" value=\"" +
          HtmlEscape(view.sessionUid.value_or("")) + "\"> <button>Filter</button> <a href=\"/\">all</a></form>\n";
  page +=
      "<p id=\"status\"></p>\n<div class=\"charts\">"
      "<section><h2>Events per minute</h2><div id=\"per-minute\"></div></section>"
      "<section><h2>Sessions per step</h2><div id=\"funnel\"></div></section>"
      "<section><h2>Ads per format</h2><div id=\"ads\"></div></section></div>\n"
      "<h2>Sessions</h2>\n<div id=\"funnel-sessions\"></div>\n";
  page += "<h2>Counts per event</h2>\n<div id=\"counts\"><table><tr><th>event</th><th>count</th></tr>\n";
  for (const auto& [name, count] : view.counts) {
    page += "<tr><td>" + HtmlEscape(name) + "</td><td>" + std::to_string(count) + "</td></tr>\n";
  }
  page += "</table></div>\n<h2>Latest events</h2>\n<div id=\"latest\"><table><tr><th>received</th>";
  for (const std::string& column : PageColumns()) {
    page += "<th>" + column + "</th>";
  }
  page += "</tr>\n";
  for (const StoredEvent& event : view.events) {
    page += "<tr><td>" + HtmlEscape(event.receivedAt) + "</td>";
    for (const std::string& column : PageColumns()) {
      const std::string value = FieldOf(event, column);
      // An empty id gets a plain cell, because a link with an empty session would lead to the
      // unfiltered page.
      if (column == "session_uid" && !value.empty()) {
        // The link is encoded for the URL and then for the attribute, the visible text for HTML
        // alone: a&b gives a%26b in the link and a&amp;b in the cell.
        page += "<td><a href=\"/?session=" + HtmlEscape(LinkValue(value)) + "\">" + HtmlEscape(value) + "</a></td>";
      } else {
        page += "<td>" + HtmlEscape(value) + "</td>";
      }
    }
    page += "</tr>\n";
  }
  page += "</table></div>\n</body></html>\n";
  return page;
}

std::string EventsJson(const EventsView& view) {
  // The ordered type keeps keys as they are added, so id, received_at and raw_query lead each
  // event and the fields follow in the order of EventFieldNames().
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["total"] = view.total;
  document["session"] = view.sessionUid ? nlohmann::ordered_json(*view.sessionUid) : nlohmann::ordered_json(nullptr);
  // Set before the loop so that a view without counts gives {} and not null; the events array
  // below is set up for the same reason.
  document["counts"] = nlohmann::ordered_json::object();
  for (const auto& [name, count] : view.counts) {
    document["counts"][name] = count;
  }
  document["events"] = nlohmann::ordered_json::array();
  for (const StoredEvent& event : view.events) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["id"] = event.id;
    entry["received_at"] = event.receivedAt;
    entry["raw_query"] = event.rawQuery;
    for (const std::string& name : EventFieldNames()) {
      const auto found = event.fields.find(name);
      if (found != event.fields.end()) {
        entry[name] = found->second;
      }
    }
    document["events"].push_back(std::move(entry));
  }
  // Bytes that are not UTF-8 came from outside; they are replaced instead of failing the answer.
  return document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace jg::backend
