#pragma once
// EventStore: where the backend keeps the analytics events it receives, one row per event with every
// query field in its own column, the raw query and the time it arrived. Two stores share this face:
// a SQLite file (one machine, the embedded default) and a PostgreSQL database (many collector
// processes on one database). Values are always bound, never spliced into SQL. Safe to use from the
// server's threads.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace jg::backend {

// The query keys of an event, in the order the game sends them; each is a column.
const std::vector<std::string>& EventFieldNames();

// Where the backend reads the time: the real clock alone, the game's world clock when it runs inside
// the game.
using BackendClock = std::function<std::chrono::system_clock::time_point()>;

// The time an event arrived, UTC, "yyyy-MM-dd HH:mm:ss.fff".
std::string UtcText(std::chrono::system_clock::time_point time);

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
  int limit = 100;                          // the latest this many
};

// Whether an event was committed. `Unavailable` means it was not stored (the database is away or
// the disk is full); the caller answers so that the sender knows.
enum class AddOutcome { Stored, Unavailable };

// Thrown by the reading calls when the database cannot be reached right now.
class StoreUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One line about the store's health (lost database, full disk, and their recovery).
using StoreLog = std::function<void(const std::string& line)>;

struct EventStoreOptions {
  // A SQLite file, or a PostgreSQL connection string (see IsPostgresConnectionString).
  std::string database;
  // SQLite only: the log is capped so it never takes the room the game's progress needs. The oldest
  // events go first.
  std::int64_t maxEvents = 50'000;
  std::int64_t maxBytes = 64LL * 1024 * 1024;
  StoreLog log{};                                       // empty: standard error
  BackendClock clock = std::chrono::system_clock::now;  // the date an event is received
};

class EventStore {
 public:
  EventStore() = default;
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;
  virtual ~EventStore() = default;

  // Stores one event: the decoded query fields (unknown keys are kept only in the raw query). Returns
  // only once the event is committed, or when it could not be.
  virtual AddOutcome Add(const std::map<std::string, std::string>& fields, const std::string& rawQuery) = 0;

  virtual std::vector<StoredEvent> Latest(const EventQuery& query) const = 0;
  // Events per name, for the same filter (the limit does not apply).
  virtual std::map<std::string, std::int64_t> CountsByName(const std::optional<std::string>& sessionUid) const = 0;
  virtual std::int64_t Count() const = 0;
  // Events per minute of arrival, the latest `minutes` minutes that had any, oldest first.
  virtual std::vector<MinuteCount> CountsPerMinute(const std::optional<std::string>& sessionUid, int minutes) const = 0;
  // The first arrival of each of `eventNames` in each of the `sessions` sessions heard from last.
  virtual std::vector<FirstArrival> FirstArrivals(const std::vector<std::string>& eventNames, int sessions) const = 0;
  // Events added through this store since it was opened; cheap enough to poll.
  std::int64_t AddedSinceOpen() const { return added_.load(); }

 protected:
  void CountAdded(std::int64_t events) { added_ += events; }

 private:
  std::atomic<std::int64_t> added_{0};
};

// "postgresql://…", "postgres://…" or libpq's "key=value …" form; anything else names a SQLite file
// ("./host=x" is a file).
bool IsPostgresConnectionString(const std::string& database);

// Opens (and creates or migrates) the store the options name. Throws std::runtime_error with a
// one-line reason when it cannot.
std::unique_ptr<EventStore> OpenEventStore(const EventStoreOptions& options);

// Sends a line to the log, or to standard error when no log was given.
void WriteStoreLog(const StoreLog& log, const std::string& line);

}  // namespace jg::backend
