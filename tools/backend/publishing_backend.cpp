#include "tools/backend/publishing_backend.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/backend/backend_pages.h"
#include "tools/backend/default_config_document.h"

namespace jg::backend {
namespace {

// The game's events are a few hundred bytes of query; nothing legitimate sends a body at all.
constexpr std::size_t kMaxPayloadBytes = 16 * 1024;
constexpr int kDefaultListLimit = 100;
constexpr int kMaxListLimit = 1000;

std::string ReadConfigFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read the configuration file " + file.string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string document = text.str();
  if (!nlohmann::json::accept(document)) {
    throw std::runtime_error("the configuration file " + file.string() + " is not JSON");
  }
  return document;
}

std::string UtcText(std::time_t seconds) {
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &parts);
  return text;
}

std::string WorldTimeAnswer(double offsetSeconds) {
  const auto now = std::chrono::system_clock::now();
  const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count() + offsetSeconds;
  const auto unixtime = static_cast<std::int64_t>(std::floor(seconds));
  nlohmann::ordered_json answer = nlohmann::ordered_json::object();
  answer["abbreviation"] = "UTC";
  answer["timezone"] = "Etc/UTC";
  answer["utc_offset"] = "+00:00";
  answer["utc_datetime"] = UtcText(static_cast<std::time_t>(unixtime));
  answer["unixtime"] = unixtime;
  return answer.dump();
}

std::string RawQueryOf(const httplib::Request& request) {
  const auto mark = request.target.find('?');
  return mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
}

std::map<std::string, std::string> EventFieldsOf(const httplib::Request& request) {
  std::map<std::string, std::string> fields;
  for (const std::string& name : EventFieldNames()) {
    // A key sent twice keeps its first value; the raw query still shows both.
    const auto found = request.params.find(name);
    if (found != request.params.end()) {
      fields[name] = found->second;
    }
  }
  return fields;
}

EventsView ViewFor(const httplib::Request& request, const EventStore& events) {
  EventsView view;
  if (request.has_param("session") && !request.get_param_value("session").empty()) {
    view.sessionUid = request.get_param_value("session");
  }
  int limit = kDefaultListLimit;
  if (request.has_param("limit")) {
    try {
      limit = std::clamp(std::stoi(request.get_param_value("limit")), 1, kMaxListLimit);
    } catch (const std::exception&) {
      limit = kDefaultListLimit;
    }
  }
  view.events = events.Latest({.sessionUid = view.sessionUid, .limit = limit});
  view.counts = events.CountsByName(view.sessionUid);
  view.total = events.Count();
  return view;
}

// The sender may try again later; nothing was stored or read.
void AnswerUnavailable(httplib::Response& response, const std::string& reason) {
  response.status = 503;
  response.set_header("Retry-After", "1");
  response.set_content(reason + "\n", "text/plain");
}

}  // namespace

PublishingBackend::PublishingBackend(BackendOptions options)
    : options_(std::move(options)),
      configDocument_(options_.configFile ? ReadConfigFile(*options_.configFile) : kDefaultConfigDocument),
      events_(OpenEventStore({.database = options_.database,
                              .maxEvents = options_.maxStoredEvents,
                              .maxBytes = options_.maxStoredBytes,
                              .log = options_.storeLog})),
      server_(std::make_unique<httplib::Server>()) {
  AddRoutes();
}

PublishingBackend::~PublishingBackend() { Stop(); }

void PublishingBackend::AddRoutes() {
  httplib::Server& server = *server_;
  const int threads = std::max(1, options_.threads);
  server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  server.set_payload_max_length(kMaxPayloadBytes);
  // Headers and body go out in separate writes; with Nagle's algorithm the body would wait for the
  // client's delayed acknowledgement, some 40 ms per request on a reused connection.
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000);
  server.set_keep_alive_timeout(2);
  server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    if (request.method == "GET") {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    response.status = 405;
    response.set_header("Allow", "GET");
    response.set_content("only GET is served here\n", "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  });
  server.Get(kConfigPath, [this](const httplib::Request&, httplib::Response& response) {
    response.set_content(configDocument_, "application/json");
  });
  server.Get(kTimePath, [this](const httplib::Request&, httplib::Response& response) {
    response.set_content(WorldTimeAnswer(options_.clockOffsetSeconds), "application/json");
  });
  server.Get(kEventsPath, [this](const httplib::Request& request, httplib::Response& response) {
    try {
      if (events_->Add(EventFieldsOf(request), RawQueryOf(request)) == AddOutcome::Stored) {
        response.set_content("ok\n", "text/plain");
      } else {
        AnswerUnavailable(response, "the event was not stored");
      }
    } catch (const std::exception& error) {
      response.status = 500;
      response.set_content(std::string(error.what()) + "\n", "text/plain");
    }
  });
  server.Get("/events.json", [this](const httplib::Request& request, httplib::Response& response) {
    try {
      response.set_content(EventsJson(ViewFor(request, *events_)), "application/json");
    } catch (const StoreUnavailable& error) {
      AnswerUnavailable(response, error.what());
    }
  });
  server.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
    try {
      response.set_content(EventsPage(ViewFor(request, *events_)), "text/html; charset=utf-8");
    } catch (const StoreUnavailable& error) {
      AnswerUnavailable(response, error.what());
    }
  });
}

int PublishingBackend::Start() {
  if (serving_.joinable()) {
    return port_;
  }
  if (options_.port == 0) {
    port_ = server_->bind_to_any_port(options_.host);
  } else {
    port_ = server_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
  }
  if (port_ <= 0) {
    throw std::runtime_error("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
  }
  serving_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop() that comes before the server counts itself as running would be lost, and Stop()
  // would then wait for ever.
  while (!server_->is_running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return port_;
}

void PublishingBackend::Stop() {
  if (serving_.joinable()) {
    server_->stop();
    serving_.join();
  }
}

std::string PublishingBackend::BaseUrl() const {
  const bool ipv6 = options_.host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + options_.host + "]" : options_.host) + ":" + std::to_string(port_);
}

}  // namespace jg::backend
