#include "tools/backend/event_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace jg::backend {
namespace {

struct StatementCloser {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

Statement Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("event store: ") + sqlite3_errmsg(db));
  }
  return Statement(raw);
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

std::string UtcText(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(milliseconds));
  return text;
}

// Column names come from this fixed list only, never from a request.
std::string ColumnList() {
  std::string list;
  for (const std::string& name : EventFieldNames()) {
    list += ", " + name;
  }
  return list;
}

}  // namespace

const std::vector<std::string>& EventFieldNames() {
  static const std::vector<std::string> names = {
      "game_name",   "game_version", "event",       "event_num_value", "comment",      "created_at_utc",
      "created_at_local", "created_at", "user_uid", "session_uid",    "os_info",      "system_lang",
      "idfa",        "os_version",   "device_model", "device_name",    "ab_test"};
  return names;
}

EventStore::EventStore(const std::filesystem::path& file, BackendClock clock) : clock_(std::move(clock)) {
  if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open the event database " + file.string() + ": " + reason);
  }
  sqlite3_busy_timeout(db_, 5000);
  try {
    // WAL without a sync per commit: a burst of events costs microseconds each, and losing the last
    // few to a power cut is acceptable for a development backend.
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=NORMAL");
    std::string create = "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                         "received_at TEXT NOT NULL, raw_query TEXT NOT NULL";
    for (const std::string& name : EventFieldNames()) {
      create += ", " + name + " TEXT";
    }
    create += ")";
    Execute(create.c_str());
    Execute("CREATE INDEX IF NOT EXISTS events_by_session ON events (session_uid)");
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

EventStore::~EventStore() { sqlite3_close(db_); }

void EventStore::Execute(const char* sql) const {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string reason = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("event store: " + reason);
  }
}

void EventStore::Add(const std::map<std::string, std::string>& fields, const std::string& rawQuery) {
  const std::vector<std::string>& names = EventFieldNames();
  std::string sql = "INSERT INTO events (received_at, raw_query" + ColumnList() + ") VALUES (?, ?";
  for (std::size_t i = 0; i < names.size(); ++i) {
    sql += ", ?";
  }
  sql += ")";
  const std::lock_guard lock(mutex_);
  const Statement insert = Prepare(db_, sql);
  BindText(insert.get(), 1, UtcText(clock_()));
  BindText(insert.get(), 2, rawQuery);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto found = fields.find(names[i]);
    if (found != fields.end()) {
      BindText(insert.get(), static_cast<int>(i) + 3, found->second);
    }
  }
  if (sqlite3_step(insert.get()) != SQLITE_DONE) {
    throw std::runtime_error(std::string("event store: ") + sqlite3_errmsg(db_));
  }
  ++added_;
}

std::vector<StoredEvent> EventStore::Latest(const EventQuery& query) const {
  std::string sql = "SELECT id, received_at, raw_query" + ColumnList() + " FROM events";
  if (query.sessionUid) {
    sql += " WHERE session_uid = ?1";
  }
  sql += " ORDER BY id DESC LIMIT ?2";
  const std::lock_guard lock(mutex_);
  const Statement select = Prepare(db_, sql);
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

std::map<std::string, std::int64_t> EventStore::CountsByName(const std::optional<std::string>& sessionUid) const {
  std::string sql = "SELECT IFNULL(event, ''), COUNT(*) FROM events";
  if (sessionUid) {
    sql += " WHERE session_uid = ?1";
  }
  sql += " GROUP BY event";
  const std::lock_guard lock(mutex_);
  const Statement select = Prepare(db_, sql);
  if (sessionUid) {
    BindText(select.get(), 1, *sessionUid);
  }
  std::map<std::string, std::int64_t> counts;
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    counts[ColumnText(select.get(), 0)] = sqlite3_column_int64(select.get(), 1);
  }
  return counts;
}

std::int64_t EventStore::Count() const {
  const std::lock_guard lock(mutex_);
  const Statement select = Prepare(db_, "SELECT COUNT(*) FROM events");
  return sqlite3_step(select.get()) == SQLITE_ROW ? sqlite3_column_int64(select.get(), 0) : 0;
}

std::vector<MinuteCount> EventStore::CountsPerMinute(const std::optional<std::string>& sessionUid,
                                                     int minutes) const {
  std::string sql = "SELECT substr(received_at, 1, 16) AS minute, COUNT(*) FROM events";
  if (sessionUid) {
    sql += " WHERE session_uid = ?1";
  }
  sql += " GROUP BY minute ORDER BY minute DESC LIMIT ?2";
  const std::lock_guard lock(mutex_);
  const Statement select = Prepare(db_, sql);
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

std::vector<FirstArrival> EventStore::FirstArrivals(const std::vector<std::string>& eventNames, int sessions) const {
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
  const Statement select = Prepare(db_, sql);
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
