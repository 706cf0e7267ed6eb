#include "platform/core/pref_store_recovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/pref_store.h"

namespace jg {
namespace pref_recovery {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 2> kCompanionSuffixes{"-wal", "-shm"};
// Long enough to ride out another connection's checkpoint, short enough not to freeze a frame for long.
constexpr int kBusyTimeoutMs = 1000;
constexpr int kMaxMovedNames = 100;

// Only these codes say the bytes are not a database we can use; anything else (locks, permissions,
// I/O) may pass, so such a file must not be moved aside.
Finding SqliteFailure(sqlite3* db, int code) {
  const int primary = code & 0xff;
  const bool unreadable = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
  return {unreadable ? Verdict::Unreadable : Verdict::Unusable, ErrorText(db)};
}

// Runs a fixed statement and hands back the first column of each row.
template <typename RowVisitor>
int Query(sqlite3* db, const char* sql, RowVisitor&& visitRow) {
  Statement statement;
  if (!Prepare(db, sql, statement)) {
    return sqlite3_errcode(db);
  }
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    visitRow(statement.get(), text != nullptr ? reinterpret_cast<const char*>(text) : "");
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

Finding CheckIntegrity(sqlite3* db) {
  std::string firstRow;
  const int code = Query(db, "PRAGMA quick_check", [&](sqlite3_stmt*, std::string_view row) {
    if (firstRow.empty()) {
      firstRow = row;
    }
  });
  if (code != SQLITE_OK) {
    return SqliteFailure(db, code);
  }
  if (firstRow != "ok") {
    // The report spans lines; a log entry must stay on one.
    std::replace(firstRow.begin(), firstRow.end(), '\n', ' ');
    return {Verdict::Unreadable, "integrity check: " + firstRow};
  }
  return {};
}

// A prefs table we did not make could hold anything; we would rather keep it intact than write into it.
Finding CheckTableShape(sqlite3* db) {
  struct Column {
    std::string_view name;
    int primaryKey;
  };
  constexpr std::array<Column, 3> kExpected{{{"key", 1}, {"kind", 0}, {"value", 0}}};
  std::size_t rows = 0;
  bool matches = true;
  const int code = Query(db, "PRAGMA main.table_info(prefs)", [&](sqlite3_stmt* statement, std::string_view) {
    const unsigned char* name = sqlite3_column_text(statement, 1);
    const std::string_view actual = name != nullptr ? reinterpret_cast<const char*>(name) : "";
    matches = matches && rows < kExpected.size() && actual == kExpected[rows].name &&
              sqlite3_column_int(statement, 5) == kExpected[rows].primaryKey;
    ++rows;
  });
  if (code != SQLITE_OK) {
    return SqliteFailure(db, code);
  }
  if (rows != 0 && (!matches || rows != kExpected.size())) {
    return {Verdict::Unreadable, "its prefs table has an unexpected shape"};
  }
  return {};
}

Finding Configure(sqlite3* db, bool onDisk) {
  if (onDisk) {
    std::string mode;
    const int code = Query(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt*, std::string_view row) { mode = row; });
    if (code != SQLITE_OK) {
      return SqliteFailure(db, code);
    }
    if (mode != "wal") {
      // Still safe: synchronous=FULL commits durably in the rollback journal modes too.
      Log::Warning("Preference store " + std::string(sqlite3_db_filename(db, "main")) + " runs in journal mode " +
                   mode + " instead of wal");
    }
  }
  const int code = sqlite3_exec(db,
                                "PRAGMA synchronous=FULL;"
                                "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)",
                                nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    return SqliteFailure(db, code);
  }
  return {};
}

// SQLite opens a -wal it finds before it reads the header, and rewrites the -shm as it does; a file
// that plainly is no database is turned away first, so its companions move aside as they were.
Finding CheckHeader(const fs::path& filePath) {
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  constexpr std::size_t kHeaderSize = 100;
  std::ifstream in(filePath, std::ios::binary);
  std::array<char, kHeaderSize> header{};
  in.read(header.data(), header.size());
  const auto size = static_cast<std::size_t>(in.gcount());
  // Nothing read: absent (created next), empty (an empty database) or unreadable (SQLite reports why).
  if (size == 0) {
    return {};
  }
  if (size < kHeaderSize || std::string_view(header.data(), kMagic.size()) != kMagic) {
    return {Verdict::Unreadable, "it does not start with an SQLite header"};
  }
  return {};
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  return fs::path(path.string() + std::string(suffix));
}

// Moving aside must never replace an earlier moved-aside file.
std::error_code RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return {};
  }
  const int renameErrno = errno;
  if (renameErrno != EINVAL && renameErrno != ENOSYS) {
    return {renameErrno, std::generic_category()};
  }
#endif
  // Without kernel support it takes a check and a rename; only the game opens its own store.
  if (Exists(to)) {
    return std::make_error_code(std::errc::file_exists);
  }
  std::error_code error;
  fs::rename(from, to, error);
  return error;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
  return text.data();
}

fs::path FreeMovedName(const fs::path& filePath) {
  const std::string base = filePath.string() + ".corrupt-" + UtcStamp();
  for (int n = 1; n <= kMaxMovedNames; ++n) {
    const fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    bool taken = Exists(candidate);
    for (const std::string_view suffix : kCompanionSuffixes) {
      taken = taken || Exists(WithSuffix(candidate, suffix));
    }
    if (!taken) {
      return candidate;
    }
  }
  return {};
}

// Opens a store file for reading only, leaving its bytes as they are. Replaying its -wal may rewrite
// the -shm beside it; without the replay SQLite does not even look at the companions.
Database OpenForReading(const fs::path& filePath, bool replayWal) {
  const bool withWal = replayWal && Exists(WithSuffix(filePath, "-wal"));
  char* uri = sqlite3_mprintf("file:%s?%s", filePath.c_str(), withWal ? "mode=ro" : "immutable=1");
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(uri, &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  sqlite3_free(uri);
  Database db(raw);
  if (code != SQLITE_OK) {
    return nullptr;
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // A file shorter than its header says is refused outright otherwise; this way the pages that are
  // there still read. The connection cannot write, so the schema stays as it is.
  sqlite3_exec(db.get(), "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
  return db;
}

}  // namespace

std::string ErrorText(sqlite3* db) { return sqlite3_errmsg(db); }

bool Prepare(sqlite3* db, const char* sql, Statement& statement, unsigned int flags) {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
  statement.reset(raw);
  return code == SQLITE_OK;
}

OpenAttempt OpenDatabase(const std::string& location, bool onDisk) {
  if (onDisk) {
    if (Finding header = CheckHeader(location); header.verdict != Verdict::Ready) {
      return {nullptr, std::move(header)};
    }
  }
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(location.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  OpenAttempt attempt{Database(raw), {}};
  if (code != SQLITE_OK) {
    attempt.finding = SqliteFailure(raw, code);
    return attempt;
  }
  sqlite3* db = attempt.db.get();
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Until the file has proven readable, closing must not checkpoint a WAL into it: a file we move
  // aside keeps the bytes it had.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  attempt.finding = CheckIntegrity(db);
  if (attempt.finding.verdict == Verdict::Ready) {
    attempt.finding = CheckTableShape(db);
  }
  if (attempt.finding.verdict == Verdict::Ready) {
    attempt.finding = Configure(db, onDisk);
  }
  if (attempt.finding.verdict == Verdict::Ready) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  }
  return attempt;
}

bool Exists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

bool IsRegularFile(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(fs::status(path, ignored));
}

bool IsReadOnly(const fs::path& filePath) {
  if (!Exists(filePath)) {
    return false;
  }
  const fs::path directory = filePath.parent_path().empty() ? fs::path(".") : filePath.parent_path();
  return ::access(filePath.c_str(), W_OK) != 0 || ::access(directory.c_str(), W_OK) != 0;
}

// The companions go first: a stale -wal beside a fresh database would be replayed into it.
Result<fs::path> MoveAside(const fs::path& filePath) {
  const fs::path target = FreeMovedName(filePath);
  if (target.empty()) {
    return Failure{"no free name to move it to"};
  }
  for (const std::string_view suffix : kCompanionSuffixes) {
    const fs::path companion = WithSuffix(filePath, suffix);
    if (!Exists(companion)) {
      continue;
    }
    if (const std::error_code error = RenameNoReplace(companion, WithSuffix(target, suffix))) {
      return Failure{"moving " + companion.string() + " failed: " + error.message()};
    }
  }
  if (const std::error_code error = RenameNoReplace(filePath, target)) {
    return Failure{"moving it failed: " + error.message()};
  }
  return target;
}

RowRead ReadRows(const fs::path& filePath, bool replayWal) {
  RowRead read;
  if (Finding header = CheckHeader(filePath); header.verdict != Verdict::Ready) {
    read.error = header.reason;
    return read;
  }
  const Database db = OpenForReading(filePath, replayWal);
  if (!db) {
    read.error = "it cannot be opened for reading";
    return read;
  }
  Statement select;
  if (!Prepare(db.get(), "SELECT key, kind, value FROM prefs", select)) {
    read.error = ErrorText(db.get());
    return read;
  }
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
    if (key == nullptr || kind == nullptr) {
      continue;
    }
    PrefRow row{key, kind, {}};
    switch (sqlite3_column_type(select.get(), 2)) {
      case SQLITE_INTEGER: row.value = static_cast<std::int64_t>(sqlite3_column_int64(select.get(), 2)); break;
      case SQLITE_FLOAT: row.value = sqlite3_column_double(select.get(), 2); break;
      case SQLITE_TEXT:
        row.value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 2)),
                                static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 2)));
        break;
      default: continue;  // NULL and blobs would read as absent anyway
    }
    read.rows.push_back(std::move(row));
  }
  read.complete = code == SQLITE_DONE;
  if (!read.complete) {
    read.error = ErrorText(db.get());
  }
  return read;
}

}  // namespace pref_recovery

namespace {

namespace fs = std::filesystem;
using pref_recovery::Exists;
using pref_recovery::IsReadOnly;
using pref_recovery::IsRegularFile;
using pref_recovery::MoveAside;
using pref_recovery::OpenAttempt;
using pref_recovery::OpenDatabase;
using pref_recovery::ReadRows;
using pref_recovery::RowRead;
using pref_recovery::Verdict;

std::string Entries(std::size_t count) { return std::to_string(count) + (count == 1 ? " entry" : " entries"); }

}  // namespace

std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& dataDir) {
  const fs::path filePath = dataDir / PrefStore::kFileName;
  const std::string described = "Preference store " + filePath.string();
  std::error_code directoryError;
  fs::create_directories(dataDir, directoryError);
  if (directoryError) {
    return InMemoryInstead(described + " cannot be created (" + directoryError.message() + ")");
  }
  // A FIFO would block every read of it for ever, and a device or a folder is nobody's save.
  if (Exists(filePath) && !IsRegularFile(filePath)) {
    return InMemoryInstead(described + " is not a regular file; it is left as it is");
  }
  if (IsReadOnly(filePath)) {
    return ReadOnlyCopy(filePath, described, "the game may read it but not write it");
  }

  OpenAttempt attempt = OpenDatabase(filePath.string(), true);
  if (attempt.finding.verdict != Verdict::Unreadable) {
    if (attempt.finding.verdict != Verdict::Ready) {
      return InMemoryInstead(described + " cannot be opened (" + attempt.finding.reason + ")");
    }
    return FromConnection(attempt.db.release(), filePath, described);
  }

  attempt.db.reset();  // closed before its files move
  const std::string damage = attempt.finding.reason;
  // The damaged file moves aside as it is, companions included, so what its -wal held stays there.
  const RowRead salvage = ReadRows(filePath, false);
  const Result<fs::path> moved = MoveAside(filePath);
  if (!moved.Ok()) {
    return InMemoryInstead(described + " is not a readable database (" + damage + ") and could not be moved aside (" +
                           moved.Error() + ")");
  }
  OpenAttempt fresh = OpenDatabase(filePath.string(), true);
  if (fresh.finding.verdict != Verdict::Ready) {
    return InMemoryInstead(described + " cannot be opened (" + fresh.finding.reason + ")");
  }
  std::unique_ptr<PrefStore> store = FromConnection(fresh.db.release(), filePath, described);
  const int kept = store->Restore(salvage.rows);
  const std::string outcome =
      kept > 0 ? "kept the " + Entries(static_cast<std::size_t>(kept)) + " it could still read" : "started empty";
  Log::Error(described + " is not a readable database (" + damage + "); moved it to " + moved->string() + " and " +
             outcome);
  return store;
}

std::unique_ptr<PrefStore> PrefStore::ReadOnlyCopy(const fs::path& filePath, std::string_view described,
                                                   std::string_view why) {
  const RowRead read = ReadRows(filePath, true);
  if (read.rows.empty() && !read.complete) {
    return InMemoryInstead(std::string(described) + " cannot be written and cannot be read (" + read.error + ")");
  }
  std::unique_ptr<PrefStore> copy = OpenInMemory();
  copy->Restore(read.rows);
  Log::Warning(std::string(described) + " is read-only (" + std::string(why) +
               "); playing the save as it is, but progress will not be saved");
  return copy;
}

std::unique_ptr<PrefStore> PrefStore::InMemoryInstead(std::string_view problem) {
  Log::Error(std::string(problem) + "; preferences are kept in memory for this session only");
  return OpenInMemory();
}

}  // namespace jg
