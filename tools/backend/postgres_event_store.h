#pragma once
// PostgresEventStore: the events in a PostgreSQL database, so that any number of backend processes
// collect into one place and each serves the same lists. Every process keeps a few writing
// connections and one reading connection. Requests add their event to the open batch and wait: a
// free writer takes the batch, commits it in one COPY (group commit) and answers all of its events,
// while the next batch gathers for the next free writer. An event is reported stored only once its
// COPY has committed. When a connection is lost, the events of that batch and every event sent until
// the database is back are refused at once, while the writers reconnect with growing pauses; the
// other writers renew their connections before they trust them again.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/backend/event_store.h"
#include "tools/backend/postgres_connection.h"

namespace jg::backend {

struct PostgresTuning {
  std::size_t writers = 4;                       // batches committing at once
  std::size_t maxBatch = 1000;                   // enough to stop lingering
  std::chrono::microseconds linger{500};         // a lone event waits this long for company
  std::chrono::milliseconds firstRetry{50};      // then doubling...
  std::chrono::milliseconds longestRetry{2000};  // ...up to this
};

class PostgresEventStore : public EventStore {
 public:
  // Connects to `options.database` and creates or migrates the schema; throws std::runtime_error
  // when it cannot. The row and byte caps are SQLite's: a PostgreSQL database is its owner's to size.
  explicit PostgresEventStore(const EventStoreOptions& options, PostgresTuning tuning = {});
  ~PostgresEventStore() override;

  AddOutcome Add(const std::map<std::string, std::string>& fields, const std::string& rawQuery) override;
  std::vector<StoredEvent> Latest(const EventQuery& query) const override;
  std::map<std::string, std::int64_t> CountsByName(const std::optional<std::string>& sessionUid) const override;
  std::int64_t Count() const override;
  std::vector<MinuteCount> CountsPerMinute(const std::optional<std::string>& sessionUid, int minutes) const override;
  std::vector<FirstArrival> FirstArrivals(const std::vector<std::string>& eventNames, int sessions) const override;

  // The schema version this backend creates and reads.
  static int SchemaVersion();

 private:
  struct Batch {
    std::string rows;  // COPY text, one line per event
    std::size_t count = 0;
    bool settled = false;
    bool committed = false;
  };

  enum class InsertResult { Committed, Refused, ConnectionLost };

  void WriteLoop(PGconn* connection);
  InsertResult Insert(PGconn* connection, const Batch& batch);
  void Settle(Batch& batch, bool committed);
  void OnConnectionLost(PGconn* connection);
  void Reconnect(PGconn* connection, std::unique_lock<std::mutex>& lock);
  bool Renew(PGconn* connection, std::unique_lock<std::mutex>& lock);
  PgResult Read(const std::string& sql, const PgParameters& parameters) const;

  StoreLog log_;
  BackendClock clock_;
  PostgresTuning tuning_;
  std::vector<PgConnection> writers_;
  mutable PgConnection reader_;
  mutable std::mutex readMutex_;

  std::mutex mutex_;
  std::condition_variable wakeWriter_;
  std::condition_variable settled_;
  std::shared_ptr<Batch> open_ = std::make_shared<Batch>();
  bool connected_ = true;
  std::uint64_t losses_ = 0;  // a writer whose connection is older than the last loss renews it first
  bool stopping_ = false;
  std::vector<std::thread> writing_;
};

}  // namespace jg::backend
