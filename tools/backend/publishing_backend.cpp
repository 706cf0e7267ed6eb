/*
 * Joins the event store, the routes and the HTTP server into one backend. Construction opens the
 * store and loads the configuration document, Start binds the port, and each request then goes
 * from a server thread to the routes, which use the store.
 */
#include "tools/backend/publishing_backend.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/backend/default_config_document.h"

namespace jg::backend {
namespace {

std::string ReadConfigFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read the configuration file " + file.string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string document = text.str();
  // The text is checked but served as it was read, so its formatting is kept.
  if (!nlohmann::json::accept(document)) {
    throw std::runtime_error("the configuration file " + file.string() + " is not JSON");
  }
  return document;
}

constexpr unsigned kPostgresServerThreads = 64;

}  // namespace

unsigned DefaultServerThreads(const std::string& database) {
  return IsPostgresConnectionString(database) ? kPostgresServerThreads : HttpServerLimits{}.threads;
}

// Members are built in declaration order, each relying on those before it: the routes refer to the
// store and the server's handler to the routes.
PublishingBackend::PublishingBackend(BackendOptions options)
    : options_(std::move(options)),
      events_(OpenEventStore({.database = options_.database,
                              .maxEvents = options_.maxStoredEvents,
                              .maxBytes = options_.maxStoredBytes,
                              .log = options_.storeLog,
                              .clock = options_.clock})),
      routes_(options_.configFile ? ReadConfigFile(*options_.configFile) : kDefaultConfigDocument,
              options_.clockOffsetSeconds, options_.clock, *events_),
      server_([this](const BackendRequest& request) { return routes_.Answer(request); }, options_.limits) {}

PublishingBackend::~PublishingBackend() { Stop(); }

int PublishingBackend::Start() {
  // A second Start while serving returns the same port.
  if (!server_.IsServing()) {
    port_ = server_.Start(options_.host, options_.port);
  }
  return port_;
}

void PublishingBackend::Stop() { server_.Stop(); }

std::string PublishingBackend::BaseUrl() const {
  const bool ipv6 = options_.host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + options_.host + "]" : options_.host) + ":" + std::to_string(port_);
}

}  // namespace jg::backend
