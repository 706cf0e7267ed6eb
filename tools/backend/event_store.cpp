/*
 * Holds what the two event stores have in common: the column names, the text form of arrival
 * times, the choice between PostgreSQL and SQLite from the database string, and the fallback for
 * log lines. OpenEventStore is the entry point, and callers then work through the EventStore
 * interface alone.
 */
#include "tools/backend/event_store.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <regex>

#include "tools/backend/postgres_event_store.h"
#include "tools/backend/sqlite_event_store.h"

namespace jg::backend {

const std::vector<std::string>& EventFieldNames() {
  static const std::vector<std::string> names = {
      "game_name",      "game_version",     "event",      "event_num_value", "comment",
      "created_at_utc", "created_at_local", "created_at", "user_uid",        "session_uid",
      "os_info",        "system_lang",      "idfa",       "os_version",      "device_model",
      "device_name",    "ab_test"};
  return names;
}

std::string UtcText(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  // The calendar fields stop at whole seconds, so the fraction comes from the epoch count:
  // 1700000000123 ms leaves 123.
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[96];
  // Zero padding keeps the width fixed, so the text sorts by time and its first 16 characters name
  // the minute.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(milliseconds));
  return text;
}

bool IsPostgresConnectionString(const std::string& database) {
  if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
    return true;
  }
  // libpq's keyword form starts with a keyword and "="; a path never starts that way unless it is a
  // bare file name holding "=", which "./" sends back to SQLite.
  static const std::regex keywordForm(R"(^\s*[A-Za-z_]+\s*=)");
  // "host=db dbname=x" matches. "data/events.db" does not, as a slash follows the first word, nor
  // does "./host=x", which starts with a dot.
  return std::regex_search(database, keywordForm);
}

std::unique_ptr<EventStore> OpenEventStore(const EventStoreOptions& options) {
  if (IsPostgresConnectionString(options.database)) {
    return std::make_unique<PostgresEventStore>(options);
  }
  return std::make_unique<SqliteEventStore>(options);
}

void WriteStoreLog(const StoreLog& log, const std::string& line) {
  if (log) {
    log(line);
  } else {
    std::cerr << "jellyglide-backend: " << line << std::endl;
  }
}

}  // namespace jg::backend
