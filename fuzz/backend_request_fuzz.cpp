// Raw HTTP requests, one after another, handed to the backend's routes over a fresh in-memory event
// store, so that events stored by one request are listed by the next. Requests are separated by a
// blank line; of each, the request line gives the method and the target (the server in front has
// already bounded its size), and the rest is ignored as the routes ignore headers.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/backend/backend_routes.h"
#include "tools/backend/sqlite_event_store.h"

namespace {

constexpr std::size_t kMaxTargetBytes = 8 * 1024;

// "METHOD SP TARGET[ SP VERSION]"; nothing when the line has no target.
bool SplitRequestLine(std::string_view line, jg::backend::BackendRequest& request) {
  const auto methodEnd = line.find(' ');
  if (methodEnd == std::string_view::npos || methodEnd == 0) {
    return false;
  }
  std::string_view rest = line.substr(methodEnd + 1);
  rest = rest.substr(0, rest.find(' '));
  if (rest.empty() || rest.size() > kMaxTargetBytes) {
    return false;
  }
  request.method = std::string(line.substr(0, methodEnd));
  request.target = std::string(rest);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const jg::backend::BackendClock epoch = [] { return std::chrono::system_clock::time_point{}; };
  jg::backend::SqliteEventStore events({.database = ":memory:", .clock = epoch});
  const jg::backend::BackendRoutes routes("{\"show_inter_freq\": 3}", 0.0, epoch, events);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const auto end = input.find("\r\n\r\n");
    const std::string_view request = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 4);
    jg::backend::BackendRequest parsed;
    if (SplitRequestLine(request.substr(0, request.find("\r\n")), parsed)) {
      const jg::backend::BackendAnswer answer = routes.Answer(parsed);
      // Every answer has a real status, and a JSON answer parses whatever bytes the events held.
      const bool validJson = answer.contentType != "application/json" || nlohmann::json::accept(answer.body);
      if (answer.status < 200 || answer.status > 599 || !validJson) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
