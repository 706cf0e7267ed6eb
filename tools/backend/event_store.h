#pragma once
// EventStore: the backend's SQLite file of received analytics events, one row per event with every
// query field in its own column, the raw query and the time it arrived. Statements bind their
// values; no text from a request ever becomes SQL. Safe to use from the server's threads.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace jg::backend {

// The query keys of an event, in the order the game sends them; each is a column.
const std::vector<std::string>& EventFieldNames();

struct StoredEvent {
  std::int64_t id = 0;
  std::string receivedAt;  // UTC, "yyyy-MM-dd HH:mm:ss.fff"
  std::string rawQuery;
  std::map<std::string, std::string> fields;  // absent keys are absent here
};

// How many events arrived in one minute of the backend's clock.
struct MinuteCount {
  std::string minute;  // UTC, "yyyy-MM-dd HH:mm"
  std::int64_t count = 0;
};

// When a session's first event of one name arrived.
struct FirstArrival {
  std::string sessionUid;
  std::string event;
  std::string receivedAt;
};

struct EventQuery {
  std::optional<std::string> sessionUid{};  // only this session's events
  int limit = 100;                        // the latest this many
};

// Where the backend reads the time: the real clock alone, the game's world clock when it runs inside
// the game.
using BackendClock = std::function<std::chrono::system_clock::time_point()>;

class EventStore {
 public:
  // Throws std::runtime_error when the file cannot be opened or set up.
  explicit EventStore(const std::filesystem::path& file, BackendClock clock = std::chrono::system_clock::now);
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;
  ~EventStore();

  // Stores one event: the decoded query fields (unknown keys are kept only in the raw query).
  void Add(const std::map<std::string, std::string>& fields, const std::string& rawQuery);

  std::vector<StoredEvent> Latest(const EventQuery& query) const;
  // Events per name, for the same filter (the limit does not apply).
  std::map<std::string, std::int64_t> CountsByName(const std::optional<std::string>& sessionUid) const;
  std::int64_t Count() const;
  // Events per minute of arrival, the latest `minutes` minutes that had any, oldest first.
  std::vector<MinuteCount> CountsPerMinute(const std::optional<std::string>& sessionUid, int minutes) const;
  // The first arrival of each of `eventNames` in each of the `sessions` sessions heard from last.
  std::vector<FirstArrival> FirstArrivals(const std::vector<std::string>& eventNames, int sessions) const;
  // Events added through this store since it was opened; cheap enough to poll.
  std::int64_t AddedSinceOpen() const { return added_.load(); }

 private:
  void Execute(const char* sql) const;

  BackendClock clock_;
  sqlite3* db_ = nullptr;
  mutable std::mutex mutex_;
  std::atomic<std::int64_t> added_{0};
};

}  // namespace jg::backend
