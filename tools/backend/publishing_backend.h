#pragma once
// PublishingBackend: the publisher's three services on one local HTTP server, so that the game runs
// offline through the same HTTP path a deployed build uses:
//   GET /config.json                  the configuration document (a file, or the built-in one)
//   GET /api/timezone/Etc/UTC         the world time: {"unixtime": ..., ...}, shifted by the clock offset
//   GET /plom/sendEvent/vesk/events   stores one analytics event from its query string
//   GET /                             a page of the latest events, with counts per name (?session=...)
//   GET /events.json                  the same for tools
//   GET /stats.json                   the dashboard's figures (?session=...); GET /dashboard.js its script
// An event that could not be stored (database away, disk full) is answered 503, and so are the lists
// when the database cannot be read. Anything but GET is answered 405. It binds 127.0.0.1 unless told
// otherwise and serves on threads of its own, so it can run inside the game's process as well as
// alone (jellyglide-backend). The routes (BackendRoutes) are apart from the server in front of them
// (HttpServer), which bounds what any client can make it spend and lets Stop() return at once
// whatever the clients are doing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tools/backend/backend_routes.h"
#include "tools/backend/event_store.h"
#include "tools/backend/http_server.h"

namespace jg::backend {

struct BackendOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  // A SQLite file, or a PostgreSQL connection string ("postgresql://user@host:port/db").
  std::string database{};
  // The SQLite log's cap; the oldest events go first.
  std::int64_t maxStoredEvents = EventStoreOptions{}.maxEvents;
  std::int64_t maxStoredBytes = EventStoreOptions{}.maxBytes;
  StoreLog storeLog{};  // empty: standard error
  std::optional<std::filesystem::path> configFile{};
  double clockOffsetSeconds = 0.0;  // added to the world time, to try out absences offline
  HttpServerLimits limits{};
  // Read for the world time and the date an event is received.
  BackendClock clock = std::chrono::system_clock::now;
};

// Server threads suited to a database. A request for PostgreSQL holds its thread until its batch has
// committed, so a batch gathers at most as many events as there are threads: a collector needs many.
// SQLite answers in microseconds and keeps the server's default.
unsigned DefaultServerThreads(const std::string& database);

class PublishingBackend {
 public:
  // Opens the database and reads the configuration file; throws std::runtime_error with a one-line
  // reason when either fails (a configuration file that is not JSON is refused here).
  explicit PublishingBackend(BackendOptions options);
  PublishingBackend(const PublishingBackend&) = delete;
  PublishingBackend& operator=(const PublishingBackend&) = delete;
  ~PublishingBackend();

  // Binds and starts serving; returns the port. Throws std::runtime_error when it cannot bind.
  int Start();
  // Closes every connection and returns promptly, even with clients in the middle of a request.
  void Stop();

  int Port() const { return port_; }
  // "http://<host>:<port>", without a trailing slash.
  std::string BaseUrl() const;
  EventStore& Events() { return *events_; }

 private:
  BackendOptions options_;
  std::unique_ptr<EventStore> events_;
  BackendRoutes routes_;
  HttpServer server_;
  int port_ = 0;
};

}  // namespace jg::backend
