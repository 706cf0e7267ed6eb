#pragma once
// PostgresEventStore: the events in a PostgreSQL database, so that any number of backend processes
// collect into one place and each serves the same lists. Every process keeps one writing connection
// and one reading connection. Requests hand their event to the writer and wait: the writer commits
// whatever has gathered in one COPY (group commit), then answers all of them. An event is
// reported stored only once its insert has committed. When the connection is lost, the events of the
// batch in flight and every event sent until it is back are refused at once, while the writer
// reconnects with growing pauses.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tools/backend/event_store.h"
#include "tools/backend/postgres_connection.h"

namespace jg::backend {

struct PostgresTuning {
  std::size_t maxBatch = 1000;                       // enough to stop lingering
  std::chrono::microseconds linger{500};             // a lone event waits this long for company
  std::chrono::milliseconds firstRetry{50};          // then doubling...
  std::chrono::milliseconds longestRetry{2000};      // ...up to this
};

class PostgresEventStore : public EventStore {
 public:
  // Connects and creates or migrates the schema; throws std::runtime_error when it cannot.
  PostgresEventStore(const std::string& connection, StoreLog log, PostgresTuning tuning = {});
  ~PostgresEventStore() override;

  AddOutcome Add(const std::map<std::string, std::string>& fields, const std::string& rawQuery) override;
  std::vector<StoredEvent> Latest(const EventQuery& query) const override;
  std::map<std::string, std::int64_t> CountsByName(const std::optional<std::string>& sessionUid) const override;
  std::int64_t Count() const override;

  // The schema version this backend creates and reads.
  static int SchemaVersion();

 private:
  struct Batch {
    std::string rows;  // COPY text, one line per event
    std::size_t count = 0;
    bool settled = false;
    bool committed = false;
  };

  void WriteLoop();
  enum class InsertResult { Committed, Refused, ConnectionLost };
  InsertResult Insert(const Batch& batch);
  void Settle(Batch& batch, bool committed);
  void Reconnect(std::unique_lock<std::mutex>& lock);
  PgResult Read(const std::string& sql, const PgParameters& parameters) const;

  StoreLog log_;
  PostgresTuning tuning_;
  PgConnection writer_;
  mutable PgConnection reader_;
  mutable std::mutex readMutex_;

  std::mutex mutex_;
  std::condition_variable wakeWriter_;
  std::condition_variable settled_;
  std::shared_ptr<Batch> open_ = std::make_shared<Batch>();
  bool connected_ = true;
  bool stopping_ = false;
  std::thread writing_;
};

}  // namespace jg::backend
