#pragma once
// PublishingBackend: the publisher's three services on one local HTTP server, so that the game runs
// offline through the same HTTP path a deployed build uses:
//   GET /config.json                  the configuration document (a file, or the built-in one)
//   GET /api/timezone/Etc/UTC         the world time: {"unixtime": ..., ...}, shifted by the clock offset
//   GET /plom/sendEvent/vesk/events   stores one analytics event from its query string
//   GET /                             a page of the latest events, with counts per name (?session=...)
//   GET /events.json                  the same for tools
// An event that could not be stored (database away, disk full) is answered 503; the lists too when
// the database cannot be read. Anything but GET is answered 405. It binds 127.0.0.1 unless told otherwise and serves on threads
// of its own, so it can run inside the game's process as well as alone (jellyglide-backend).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tools/backend/event_store.h"

namespace httplib {
class Server;
}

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
  int threads = 16;
};

inline constexpr const char* kConfigPath = "/config.json";
inline constexpr const char* kTimePath = "/api/timezone/Etc/UTC";
inline constexpr const char* kEventServerPath = "/plom/sendEvent";
inline constexpr const char* kEventsPath = "/plom/sendEvent/vesk/events";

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
  void Stop();

  int Port() const { return port_; }
  // "http://<host>:<port>", without a trailing slash.
  std::string BaseUrl() const;
  EventStore& Events() { return *events_; }

 private:
  void AddRoutes();

  BackendOptions options_;
  std::string configDocument_;
  std::unique_ptr<EventStore> events_;
  std::unique_ptr<httplib::Server> server_;
  std::thread serving_;
  int port_ = 0;
};

}  // namespace jg::backend
