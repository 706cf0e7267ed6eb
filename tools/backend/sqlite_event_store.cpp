#include "tools/backend/sqlite_event_store.h"

#include <sqlite3.h>

#include <algorithm>

namespace jg::backend {
namespace {

constexpr int kSchemaVersion = 1;

SqliteStatement Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("event store: ") + sqlite3_errmsg(db));
  }
  return SqliteStatement(raw);
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

// Column names come from this fixed list only, never from a request.
std::string ColumnList() {
  std::string list;
  for (const std::string& name : EventFieldNames()) {
    list += ", " + name;
  }
  return list;
}

std::string InsertStatementText() {
  std::string sql = "INSERT INTO events (received_at, raw_query" + ColumnList() + ") VALUES (?, ?";
  for (std::size_t i = 0; i < EventFieldNames().size(); ++i) {
    sql += ", ?";
  }
  return sql + ")";
}

}  // namespace

SqliteEventStore::SqliteEventStore(const EventStoreOptions& options)
    : maxEvents_(std::max<std::int64_t>(1, options.maxEvents)), log_(options.log), clock_(options.clock) {
  // A throw on the way closes what was opened: the handles are members.
  Open(options.database);
  // WAL without a sync per commit: a burst of events costs microseconds each, and losing the last
  // few to a power cut is acceptable for a development backend.
  Execute("PRAGMA journal_mode=WAL");
  Execute("PRAGMA synchronous=NORMAL");
  Migrate();
  ApplyByteCap(options.maxBytes);
  insert_ = Prepare(db_.get(), InsertStatementText());
  trim_ = Prepare(db_.get(), "DELETE FROM events WHERE id <= ?");
  // A cap lowered since the last run applies at once.
  Execute(("DELETE FROM events WHERE id <= (SELECT MAX(id) FROM events) - " + std::to_string(maxEvents_)).c_str());
}

SqliteEventStore::~SqliteEventStore() = default;

void SqliteEventStore::Open(const std::string& file) {
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  SqliteDatabase db(raw);  // a failed open may still hand back a handle, which holds the reason
  if (opened != SQLITE_OK) {
    const std::string reason = db != nullptr ? sqlite3_errmsg(db.get()) : "out of memory";
    throw std::runtime_error("cannot open the event database " + file + ": " + reason);
  }
  sqlite3_busy_timeout(db.get(), 5000);
  db_ = std::move(db);
}

// The schema's version is the file's user_version; files written before it had one hold version 1's
// table already, which CREATE ... IF NOT EXISTS keeps.
void SqliteEventStore::Migrate() {
  const SqliteStatement read = Prepare(db_.get(), "PRAGMA user_version");
  const int version = sqlite3_step(read.get()) == SQLITE_ROW ? sqlite3_column_int(read.get(), 0) : 0;
  if (version > kSchemaVersion) {
    throw std::runtime_error("the event database's schema is version " + std::to_string(version) +
                             ", newer than this backend's " + std::to_string(kSchemaVersion));
  }
  if (version == kSchemaVersion) {
    return;
  }
  std::string create =
      "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, "
      "received_at TEXT NOT NULL, raw_query TEXT NOT NULL";
  for (const std::string& name : EventFieldNames()) {
    create += ", " + name + " TEXT";
  }
  create += ")";
  Execute("BEGIN IMMEDIATE");
  Execute(create.c_str());
  Execute("CREATE INDEX IF NOT EXISTS events_by_session ON events (session_uid)");
  Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
  Execute("COMMIT");
}

// The file may not grow past the cap: an insert that would need a new page fails as on a full disk,
// and the same path that gives way there makes room here.
void SqliteEventStore::ApplyByteCap(std::int64_t maxBytes) {
  const SqliteStatement pageSize = Prepare(db_.get(), "PRAGMA page_size");
  const std::int64_t bytesPerPage = sqlite3_step(pageSize.get()) == SQLITE_ROW
                                        ? std::max<std::int64_t>(512, sqlite3_column_int64(pageSize.get(), 0))
                                        : 4096;
  const std::int64_t pages = std::max<std::int64_t>(16, maxBytes / bytesPerPage);
  Execute(("PRAGMA max_page_count = " + std::to_string(pages)).c_str());
}

void SqliteEventStore::Execute(const char* sql) const {
  char* error = nullptr;
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string reason = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("event store: " + reason);
  }
}

bool SqliteEventStore::TryInsert(const std::map<std::string, std::string>& fields, const std::string& rawQuery) {
  sqlite3_reset(insert_.get());
  sqlite3_clear_bindings(insert_.get());
  BindText(insert_.get(), 1, UtcText(clock_()));
  BindText(insert_.get(), 2, rawQuery);
  const std::vector<std::string>& names = EventFieldNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto found = fields.find(names[i]);
    if (found != fields.end()) {
      BindText(insert_.get(), static_cast<int>(i) + 3, found->second);
    }
  }
  const bool stored = sqlite3_step(insert_.get()) == SQLITE_DONE;
  sqlite3_reset(insert_.get());
  if (stored) {
    // Ids only grow, so everything this far below the newest is past the cap. When nothing is, this
    // is one seek in the primary key.
    sqlite3_reset(trim_.get());
    sqlite3_bind_int64(trim_.get(), 1, sqlite3_last_insert_rowid(db_.get()) - maxEvents_);
    sqlite3_step(trim_.get());
    sqlite3_reset(trim_.get());
  }
  return stored;
}

// Freed pages are reused by the next inserts, so the file stops growing.
void SqliteEventStore::DropOldestTenth() {
  sqlite3_exec(db_.get(),
               "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id "
               "LIMIT (SELECT MAX(1, COUNT(*) / 10) FROM events))",
               nullptr, nullptr, nullptr);
}

AddOutcome SqliteEventStore::Add(const std::map<std::string, std::string>& fields, const std::string& rawQuery) {
  const std::lock_guard lock(mutex_);
  bool stored = TryInsert(fields, rawQuery);
  if (!stored) {
    DropOldestTenth();
    stored = TryInsert(fields, rawQuery);
  }
  if (!stored) {
    GiveWay();
    return AddOutcome::Unavailable;
  }
  Resume();
  CountAdded(1);
  return AddOutcome::Stored;
}

void SqliteEventStore::GiveWay() {
  if (!givenWay_) {
    givenWay_ = true;
    WriteStoreLog(log_, std::string("events are not being stored: ") + sqlite3_errmsg(db_.get()));
  }
  // The write-ahead log is the part of the file that a checkpoint can hand back to the disk.
  sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void SqliteEventStore::Resume() {
  if (givenWay_) {
    givenWay_ = false;
    WriteStoreLog(log_, "events are being stored again");
  }
}

std::vector<StoredEvent> SqliteEventStore::Latest(const EventQuery& query) const {
  std::string sql = "SELECT id, received_at, raw_query" + ColumnList() + " FROM events";
  if (query.sessionUid) {
    sql += " WHERE session_uid = ?1";
  }
  sql += " ORDER BY id DESC LIMIT ?2";
  const std::lock_guard lock(mutex_);
  const SqliteStatement select = Prepare(db_.get(), sql);
  if (query.sessionUid) {
    BindText(select.get(), 1, *query.sessionUid);
  }
  sqlite3_bind_int(select.get(), 2, query.limit);
  std::vector<StoredEvent> events;
  const std::vector<std::string>& names = EventFieldNames();
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    StoredEvent event;
    event.id = sqlite3_column_int64(select.get(), 0);
    event.receivedAt = ColumnText(select.get(), 1);
    event.rawQuery = ColumnText(select.get(), 2);
    for (std::size_t i = 0; i < names.size(); ++i) {
      const int column = static_cast<int>(i) + 3;
      if (sqlite3_column_type(select.get(), column) != SQLITE_NULL) {
        event.fields[names[i]] = ColumnText(select.get(), column);
      }
    }
    events.push_back(std::move(event));
  }
  return events;
}

std::map<std::string, std::int64_t> SqliteEventStore::CountsByName(const std::optional<std::string>& sessionUid) const {
  std::string sql = "SELECT IFNULL(event, ''), COUNT(*) FROM events";
  if (sessionUid) {
    sql += " WHERE session_uid = ?1";
  }
  sql += " GROUP BY event";
  const std::lock_guard lock(mutex_);
  const SqliteStatement select = Prepare(db_.get(), sql);
  if (sessionUid) {
    BindText(select.get(), 1, *sessionUid);
  }
  std::map<std::string, std::int64_t> counts;
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    counts[ColumnText(select.get(), 0)] = sqlite3_column_int64(select.get(), 1);
  }
  return counts;
}

std::int64_t SqliteEventStore::Count() const {
  const std::lock_guard lock(mutex_);
  const SqliteStatement select = Prepare(db_.get(), "SELECT COUNT(*) FROM events");
  return sqlite3_step(select.get()) == SQLITE_ROW ? sqlite3_column_int64(select.get(), 0) : 0;
}

std::vector<MinuteCount> SqliteEventStore::CountsPerMinute(const std::optional<std::string>& sessionUid,
                                                           int minutes) const {
  std::string sql = "SELECT substr(received_at, 1, 16) AS minute, COUNT(*) FROM events";
  if (sessionUid) {
    sql += " WHERE session_uid = ?1";
  }
  sql += " GROUP BY minute ORDER BY minute DESC LIMIT ?2";
  const std::lock_guard lock(mutex_);
  const SqliteStatement select = Prepare(db_.get(), sql);
  if (sessionUid) {
    BindText(select.get(), 1, *sessionUid);
  }
  sqlite3_bind_int(select.get(), 2, minutes);
  std::vector<MinuteCount> counts;
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    counts.push_back({ColumnText(select.get(), 0), sqlite3_column_int64(select.get(), 1)});
  }
  std::reverse(counts.begin(), counts.end());
  return counts;
}

std::vector<FirstArrival> SqliteEventStore::FirstArrivals(const std::vector<std::string>& eventNames,
                                                          int sessions) const {
  if (eventNames.empty()) {
    return {};
  }
  // One placeholder per name: the names are bound, never spliced into the statement.
  std::string placeholders;
  for (std::size_t i = 0; i < eventNames.size(); ++i) {
    placeholders += (i == 0 ? "?" : ", ?");
  }
  const std::string sql =
      "SELECT session_uid, event, MIN(received_at) FROM events WHERE event IN (" + placeholders +
      ") AND session_uid IN (SELECT session_uid FROM events WHERE session_uid IS NOT NULL "
      "GROUP BY session_uid ORDER BY MAX(id) DESC LIMIT ?) GROUP BY session_uid, event ORDER BY MIN(id)";
  const std::lock_guard lock(mutex_);
  const SqliteStatement select = Prepare(db_.get(), sql);
  int index = 1;
  for (const std::string& name : eventNames) {
    BindText(select.get(), index++, name);
  }
  sqlite3_bind_int(select.get(), index, sessions);
  std::vector<FirstArrival> arrivals;
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    arrivals.push_back({ColumnText(select.get(), 0), ColumnText(select.get(), 1), ColumnText(select.get(), 2)});
  }
  return arrivals;
}

}  // namespace jg::backend
