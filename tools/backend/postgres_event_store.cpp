/*
 * Stores events in a PostgreSQL table and answers queries over it. Add turns an event into a line
 * of COPY text, puts it in the shared open batch and sleeps until a writer thread settles that
 * batch. One mutex guards the batch, the connection state and the loss counter; writers release it
 * around their network calls. Queries go through Read on a connection with a mutex of its own, so
 * a slow one does not hold up writing. The table, the COPY statement and the rows all take their
 * column order from EventFieldNames.
 */
#include "tools/backend/postgres_event_store.h"

#include <algorithm>
#include <utility>

#include "tools/backend/valid_utf8.h"

namespace jg::backend {
namespace {

// Each entry brings the schema from the version before it to its own; an existing database only
// runs the steps it has not had.
const std::vector<std::vector<std::string>>& Migrations() {
  static const std::vector<std::vector<std::string>> steps = [] {
    std::string create =
        "CREATE TABLE events (id BIGSERIAL PRIMARY KEY, received_at TEXT NOT NULL, "
        "raw_query TEXT NOT NULL";
    // A database already at version 1 does not run this step again, so a name added to the field
    // list does not reach its table from here.
    for (const std::string& name : EventFieldNames()) {
      create += ", " + name + " TEXT";
    }
    create += ")";
    return std::vector<std::vector<std::string>>{
        {create, "CREATE INDEX events_by_session ON events (session_uid)"},
    };
  }();
  return steps;
}

// Any number of backends may start at once on a new database; one migrates while the others wait.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7431220915)";

void Migrate(PGconn* connection) {
  PgExecute(connection, "BEGIN");
  try {
    // The lock is held until COMMIT or ROLLBACK. It must come before the version is read, so that
    // a process that waited here sees the version the previous one committed.
    PgExecute(connection, kMigrationLock);
    PgExecute(connection, "CREATE TABLE IF NOT EXISTS jellyglide_schema (version INTEGER NOT NULL)");
    const PgResult read = PgExecute(connection, "SELECT MAX(version) FROM jellyglide_schema");
    // MAX over an empty table still gives one row, holding NULL; PgText turns that into an empty
    // string, which counts as version 0.
    const std::string stored = PgText(read.get(), 0, 0);
    const int version = stored.empty() ? 0 : std::stoi(stored);
    const int newest = static_cast<int>(Migrations().size());
    if (version > newest) {
      throw std::runtime_error("the event database's schema is version " + std::to_string(version) +
                               ", newer than this backend's " + std::to_string(newest));
    }
    // A version is also the index of the next step to run: with one step, a new database runs step
    // 0 and one at version 1 runs nothing.
    for (int step = version; step < newest; ++step) {
      for (const std::string& sql : Migrations()[static_cast<std::size_t>(step)]) {
        PgExecute(connection, sql);
      }
    }
    PgExecute(connection, "DELETE FROM jellyglide_schema");
    PgExecute(connection, "INSERT INTO jellyglide_schema (version) VALUES ($1)", {std::to_string(newest)});
    PgExecute(connection, "COMMIT");
  } catch (...) {
    // A plain PQexec is used because PgExecute could throw here and replace the error being
    // reported. PQclear accepts a null result.
    PQclear(PQexec(connection, "ROLLBACK"));
    throw;
  }
}

// Column names come from this fixed list only, never from a request.
std::string ColumnList() {
  // Each name brings its own leading comma, so the list can follow the fixed columns directly:
  // names a and b give ", a, b".
  std::string list;
  for (const std::string& name : EventFieldNames()) {
    list += ", " + name;
  }
  return list;
}

constexpr std::size_t kFixedColumns = 2;  // received_at, raw_query

std::string CopyStatement() { return "COPY events (received_at, raw_query" + ColumnList() + ") FROM STDIN"; }

// One event as a line of COPY text.
std::string RowOf(const std::map<std::string, std::string>& fields, const std::string& rawQuery,
                  const std::string& receivedAt) {
  std::string row;
  // Escaping at most doubles the query's length; this is a capacity hint, and the row grows
  // further if its fields need it.
  row.reserve(rawQuery.size() * 2 + 64);
  PgCopyField(row, receivedAt);
  row += '\t';
  PgCopyField(row, ValidUtf8(rawQuery));
  for (const std::string& name : EventFieldNames()) {
    const auto found = fields.find(name);
    row += '\t';
    // A missing field becomes NULL while one sent empty stays an empty string. The fields must
    // follow the column order of CopyStatement, since COPY matches them by position.
    PgCopyField(row, found != fields.end() ? std::optional<std::string>(ValidUtf8(found->second)) : std::nullopt);
  }
  row += '\n';
  return row;
}

// Binds the session before numbering it, so the placeholder is the new size of the list. With an
// empty list the session is $1 and a limit added afterwards is $2; without a session the limit is
// $1.
std::string SessionFilter(const std::optional<std::string>& sessionUid, PgParameters& parameters) {
  if (!sessionUid) {
    return "";
  }
  parameters.emplace_back(*sessionUid);
  return " WHERE session_uid = $" + std::to_string(parameters.size());
}

}  // namespace

int PostgresEventStore::SchemaVersion() { return static_cast<int>(Migrations().size()); }

PostgresEventStore::PostgresEventStore(const EventStoreOptions& options, PostgresTuning tuning)
    : log_(options.log), clock_(options.clock), tuning_(tuning), reader_(PgConnect(options.database)) {
  // The schema is ready before any writer thread exists, so no COPY can run ahead of the
  // migration.
  Migrate(reader_.get());
  for (std::size_t n = 0; n < std::max<std::size_t>(1, tuning_.writers); ++n) {
    writers_.push_back(PgConnect(options.database));
  }
  // Threads start once all connections are open: a failed PgConnect then leaves the constructor
  // with no running thread to join.
  for (const PgConnection& writer : writers_) {
    writing_.emplace_back([this, writer = writer.get()] { WriteLoop(writer); });
  }
}

PostgresEventStore::~PostgresEventStore() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Idle, lingering and reconnecting writers all sleep on this condition. An open batch is still
  // written before its writer leaves, so requests waiting in Add get their answer.
  wakeWriter_.notify_all();
  for (std::thread& writing : writing_) {
    writing.join();
  }
}

AddOutcome PostgresEventStore::Add(const std::map<std::string, std::string>& fields, const std::string& rawQuery) {
  // Formatting happens before the lock is taken, so requests do not wait for each other's
  // escaping.
  const std::string row = RowOf(fields, rawQuery, UtcText(clock_()));
  std::unique_lock lock(mutex_);
  if (!connected_ || stopping_) {
    return AddOutcome::Unavailable;
  }
  // This request shares ownership of the batch, because the writer replaces open_ and drops its
  // own reference while the request may still have to read the outcome.
  const std::shared_ptr<Batch> batch = open_;
  batch->rows += row;
  ++batch->count;
  wakeWriter_.notify_one();
  settled_.wait(lock, [&] { return batch->settled; });
  if (!batch->committed) {
    return AddOutcome::Unavailable;
  }
  CountAdded(1);
  return AddOutcome::Stored;
}

void PostgresEventStore::WriteLoop(PGconn* connection) {
  std::unique_lock lock(mutex_);
  std::uint64_t lossesSeen = losses_;
  while (true) {
    wakeWriter_.wait(lock, [&] { return stopping_ || open_->count > 0; });
    if (open_->count == 0) {
      return;  // stopping, with everything answered
    }
    // Another writer's loss suggests this connection is dead too, even if libpq has not noticed.
    // Renewing it before taking the batch keeps those events from being refused over a stale
    // connection.
    if (lossesSeen != losses_) {
      lossesSeen = losses_;
      if (!Renew(connection, lock)) {
        OnConnectionLost(connection);
        Reconnect(connection, lock);
        lossesSeen = losses_;
        continue;
      }
    }
    // Under load the next batch gathers while this one commits; the linger only helps a trickle.
    wakeWriter_.wait_for(lock, tuning_.linger, [&] { return stopping_ || open_->count >= tuning_.maxBatch; });
    if (open_->count == 0) {
      continue;  // another writer took it
    }
    // A fresh batch goes in before the lock is released, so open_ is never null and new events
    // gather during the COPY.
    const std::shared_ptr<Batch> batch = std::exchange(open_, std::make_shared<Batch>());
    lock.unlock();
    const InsertResult result = Insert(connection, *batch);
    lock.lock();
    // Settling comes before reconnecting, so the requests are answered at once instead of waiting
    // for the database to return.
    Settle(*batch, result == InsertResult::Committed);
    if (result == InsertResult::ConnectionLost) {
      OnConnectionLost(connection);
      Reconnect(connection, lock);
      lossesSeen = losses_;
    }
  }
}

// Runs without the mutex: the batch has left open_, so no Add can still append to it. COPY is all
// or nothing, so one row the server rejects refuses the whole batch, but the connection stays
// usable.
PostgresEventStore::InsertResult PostgresEventStore::Insert(PGconn* connection, const Batch& batch) {
  try {
    PgCopyIn(connection, CopyStatement(), batch.rows);
    return InsertResult::Committed;
  } catch (const PgError& error) {
    if (error.ConnectionLost()) {
      return InsertResult::ConnectionLost;
    }
    WriteStoreLog(log_, std::string("a batch of events was refused: ") + error.what());
    return InsertResult::Refused;
  }
}

void PostgresEventStore::Settle(Batch& batch, bool committed) {
  batch.settled = true;
  batch.committed = committed;
  // Requests of different batches share this condition, so all are woken and each checks its own
  // batch.
  settled_.notify_all();
}

// The first writer to find the database gone makes the store refuse events, answers those waiting
// and tells the other writers to renew their connections.
void PostgresEventStore::OnConnectionLost(PGconn* connection) {
  if (!connected_) {
    return;
  }
  connected_ = false;
  ++losses_;
  // From here connected_ is false and the open batch is empty, and Add keeps it so until a writer
  // reconnects.
  Settle(*std::exchange(open_, std::make_shared<Batch>()), false);
  WriteStoreLog(log_, "lost the event database (" + PgErrorLine(connection) + "); events are refused until it is back");
}

// Re-opens this writer's connection, without the lock. True when it is open.
bool PostgresEventStore::Renew(PGconn* connection, std::unique_lock<std::mutex>& lock) {
  // PQreset can block while it connects; without the lock, Add can refuse events meanwhile and the
  // destructor can set stopping_. It reuses the same PGconn, so the pointer stays valid.
  lock.unlock();
  PQreset(connection);
  lock.lock();
  return PgConnected(connection);
}

// Called with the lock held; returns once this writer is connected again, or the store is stopping.
void PostgresEventStore::Reconnect(PGconn* connection, std::unique_lock<std::mutex>& lock) {
  std::chrono::milliseconds pause = tuning_.firstRetry;
  while (!stopping_) {
    wakeWriter_.wait_for(lock, pause, [&] { return stopping_; });
    if (stopping_) {
      return;
    }
    if (Renew(connection, lock)) {
      if (!connected_) {
        connected_ = true;
        WriteStoreLog(log_, "the event database is back; events are stored again");
      }
      return;
    }
    // With the default tuning the pauses run 50, 100, 200, 400, 800, 1600 and then 2000 ms.
    pause = std::min(pause * 2, tuning_.longestRetry);
  }
}

// A lost reading connection is re-opened once per request; when that fails too the request is told
// the store is unavailable.
PgResult PostgresEventStore::Read(const std::string& sql, const PgParameters& parameters) const {
  const std::lock_guard lock(readMutex_);
  // libpq may still report a dead connection as open. The first statement then fails, and the
  // second attempt resets the connection and repeats it, which is harmless for the SELECTs sent
  // here.
  bool lost = !PgConnected(reader_.get());
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (lost) {
      PQreset(reader_.get());
    }
    if (!PgConnected(reader_.get())) {
      break;
    }
    try {
      return PgExecute(reader_.get(), sql, parameters);
    } catch (const PgError& error) {
      if (!error.ConnectionLost()) {
        throw;
      }
      lost = true;
    }
  }
  throw StoreUnavailable("the event database cannot be reached: " + PgErrorLine(reader_.get()));
}

std::vector<StoredEvent> PostgresEventStore::Latest(const EventQuery& query) const {
  PgParameters parameters;
  std::string sql =
      "SELECT id, received_at, raw_query" + ColumnList() + " FROM events" + SessionFilter(query.sessionUid, parameters);
  parameters.emplace_back(std::to_string(query.limit));
  sql += " ORDER BY id DESC LIMIT $" + std::to_string(parameters.size());
  const PgResult result = Read(sql, parameters);
  const std::vector<std::string>& names = EventFieldNames();
  std::vector<StoredEvent> events;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    StoredEvent event;
    event.id = std::stoll(PgText(result.get(), row, 0));
    event.receivedAt = PgText(result.get(), row, 1);
    event.rawQuery = PgText(result.get(), row, 2);
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The id comes before the fixed columns, so field 0 is at column 3.
      const int column = static_cast<int>(i + 1 + kFixedColumns);
      if (!PQgetisnull(result.get(), row, column)) {
        event.fields[names[i]] = PgText(result.get(), row, column);
      }
    }
    events.push_back(std::move(event));
  }
  return events;
}

std::map<std::string, std::int64_t> PostgresEventStore::CountsByName(
    const std::optional<std::string>& sessionUid) const {
  PgParameters parameters;
  // Events with no name and events with an empty one are counted together under the empty key.
  const std::string sql =
      "SELECT COALESCE(event, ''), COUNT(*) FROM events" + SessionFilter(sessionUid, parameters) + " GROUP BY 1";
  const PgResult result = Read(sql, parameters);
  std::map<std::string, std::int64_t> counts;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    counts[PgText(result.get(), row, 0)] = std::stoll(PgText(result.get(), row, 1));
  }
  return counts;
}

std::int64_t PostgresEventStore::Count() const {
  const PgResult result = Read("SELECT COUNT(*) FROM events", {});
  return std::stoll(PgText(result.get(), 0, 0));
}

std::vector<MinuteCount> PostgresEventStore::CountsPerMinute(const std::optional<std::string>& sessionUid,
                                                             int minutes) const {
  PgParameters parameters;
  std::string sql =
      "SELECT substr(received_at, 1, 16) AS minute, COUNT(*) FROM events" + SessionFilter(sessionUid, parameters);
  parameters.emplace_back(std::to_string(minutes));
  // A minute without events has no row, so the limit counts minutes that had events, not elapsed
  // time.
  sql += " GROUP BY minute ORDER BY minute DESC LIMIT $" + std::to_string(parameters.size());
  const PgResult result = Read(sql, parameters);
  std::vector<MinuteCount> counts;
  // The query returns the newest minutes first so that LIMIT keeps them; reading backwards gives
  // the caller oldest first.
  for (int row = PQntuples(result.get()) - 1; row >= 0; --row) {
    counts.push_back({PgText(result.get(), row, 0), std::stoll(PgText(result.get(), row, 1))});
  }
  return counts;
}

std::vector<FirstArrival> PostgresEventStore::FirstArrivals(const std::vector<std::string>& eventNames,
                                                            int sessions) const {
  // An empty IN list is a syntax error in PostgreSQL.
  if (eventNames.empty()) {
    return {};
  }
  // One placeholder per name: the names are bound, never spliced into the statement.
  PgParameters parameters;
  std::string placeholders;
  for (const std::string& name : eventNames) {
    parameters.emplace_back(name);
    placeholders += (parameters.size() == 1 ? "$" : ", $") + std::to_string(parameters.size());
  }
  parameters.emplace_back(std::to_string(sessions));
  // The inner query picks the sessions with the most recent events of any name, so a session with
  // none of the wanted names uses up a place but yields no row. Two names take $1 and $2, and the
  // session limit $3.
  const std::string sql = "SELECT session_uid, event, MIN(received_at) FROM events WHERE event IN (" + placeholders +
                          ") AND session_uid IN (SELECT session_uid FROM events WHERE session_uid IS NOT NULL "
                          "GROUP BY session_uid ORDER BY MAX(id) DESC LIMIT $" +
                          std::to_string(parameters.size()) + ") GROUP BY session_uid, event ORDER BY MIN(id)";
  const PgResult result = Read(sql, parameters);
  std::vector<FirstArrival> arrivals;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    arrivals.push_back({PgText(result.get(), row, 0), PgText(result.get(), row, 1), PgText(result.get(), row, 2)});
  }
  return arrivals;
}

}  // namespace jg::backend
