#include "platform/core/pref_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>
#include <variant>

#include "platform/core/log.h"

namespace jg {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 2> kCompanionSuffixes{"-wal", "-shm"};
constexpr std::string_view kKindInt = "int";
constexpr std::string_view kKindFloat = "float";
constexpr std::string_view kKindString = "string";
// Long enough to ride out another connection's checkpoint, short enough not to freeze a frame for long.
constexpr int kBusyTimeoutMs = 1000;
constexpr int kMaxMovedNames = 100;

struct DatabaseCloser {
  // close_v2 waits for any statement still alive instead of failing, so teardown order cannot leak.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

enum class Verdict { Ready, Unreadable, Unusable };

struct Finding {
  Verdict verdict = Verdict::Ready;
  std::string reason;
};

struct OpenAttempt {
  Database db;
  Finding finding;
};

std::string ErrorText(sqlite3* db) { return sqlite3_errmsg(db); }

// Only these codes say the bytes are not a database we can use; anything else (locks, permissions,
// I/O) may pass, so such a file must not be moved aside.
Finding SqliteFailure(sqlite3* db, int code) {
  const int primary = code & 0xff;
  const bool unreadable = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
  return {unreadable ? Verdict::Unreadable : Verdict::Unusable, ErrorText(db)};
}

bool Prepare(sqlite3* db, const char* sql, Statement& statement, unsigned int flags = 0) {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
  statement.reset(raw);
  return code == SQLITE_OK;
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
      Log::Warning("Preference store " + std::string(sqlite3_db_filename(db, "main")) +
                   " runs in journal mode " + mode + " instead of wal");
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

// Follows links: a link to a save elsewhere is a save.
bool IsRegularFile(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(fs::status(path, ignored));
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

struct MoveOutcome {
  fs::path movedTo;
  std::string error;  // empty when everything moved
};

// The companions go first: a stale -wal beside a fresh database would be replayed into it.
MoveOutcome MoveAside(const fs::path& filePath) {
  const fs::path target = FreeMovedName(filePath);
  if (target.empty()) {
    return {{}, "no free name to move it to"};
  }
  for (const std::string_view suffix : kCompanionSuffixes) {
    const fs::path companion = WithSuffix(filePath, suffix);
    if (!Exists(companion)) {
      continue;
    }
    if (const std::error_code error = RenameNoReplace(companion, WithSuffix(target, suffix))) {
      return {{}, "moving " + companion.string() + " failed: " + error.message()};
    }
  }
  if (const std::error_code error = RenameNoReplace(filePath, target)) {
    return {{}, "moving it failed: " + error.message()};
  }
  return {target, {}};
}


// A file we may read but not write: a folder or file the player (or a read-only mount) keeps us out of.
bool IsReadOnly(const fs::path& filePath) {
  if (!Exists(filePath)) {
    return false;
  }
  const fs::path directory = filePath.parent_path().empty() ? fs::path(".") : filePath.parent_path();
  return ::access(filePath.c_str(), W_OK) != 0 || ::access(directory.c_str(), W_OK) != 0;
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

struct RowRead {
  std::vector<PrefRow> rows;
  bool complete = false;  // every row was read
  std::string error;      // why reading stopped early, or why it could not start
};

}  // namespace

namespace {

// Reads every row it can, in table order, up to the first page that fails. A file that plainly is no
// database is not even opened.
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

// What a row holds, for a warning: its kind and the SQLite type of its value.
std::string DescribeRow(std::string_view kind, int valueType) {
  std::string_view value = "a value";
  switch (valueType) {
    case SQLITE_NULL: value = "NULL"; break;
    case SQLITE_BLOB: value = "a blob"; break;
    case SQLITE_TEXT: value = "a text"; break;
    case SQLITE_INTEGER: value = "an integer"; break;
    case SQLITE_FLOAT: value = "a real number"; break;
    default: break;
  }
  return std::string(value) + " of kind \"" + std::string(kind) + "\"";
}

std::string Entries(std::size_t count) { return std::to_string(count) + (count == 1 ? " entry" : " entries"); }

}  // namespace

struct PrefStore::Connection {
  Database db;
  Statement upsert;
  Statement select;
  Statement deleteOne;
  Statement deleteAll;
  Statement begin;
  Statement commit;
  Statement rollback;

  // Null, with the reason, when a statement does not compile.
  static std::unique_ptr<Connection> Create(Database db, std::string& reason) {
    auto connection = std::make_unique<Connection>();
    // Kept for the whole session; told so, SQLite keeps them out of its memory for short-lived ones.
    const auto prepare = [raw = db.get()](const char* sql, Statement& statement) {
      return Prepare(raw, sql, statement, SQLITE_PREPARE_PERSISTENT);
    };
    const bool prepared =
        prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", connection->upsert) &&
        prepare("SELECT kind, value FROM prefs WHERE key = ?1", connection->select) &&
        prepare("DELETE FROM prefs WHERE key = ?1", connection->deleteOne) &&
        prepare("DELETE FROM prefs", connection->deleteAll) &&
        // IMMEDIATE takes the write lock up front, so a busy store fails at the start, not mid-way.
        prepare("BEGIN IMMEDIATE", connection->begin) && prepare("COMMIT", connection->commit) &&
        prepare("ROLLBACK", connection->rollback);
    if (!prepared) {
      reason = ErrorText(db.get());
      return nullptr;
    }
    connection->db = std::move(db);
    return connection;
  }
};

// One use of a cached statement; leaves it reset and unbound however the use ends.
class PrefStore::StatementUse {
 public:
  explicit StatementUse(const Statement& statement) : _statement(statement.get()) {}
  explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  ~StatementUse() {
    if (_statement != nullptr) {
      sqlite3_reset(_statement);
      sqlite3_clear_bindings(_statement);
    }
  }

  bool BindText(int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
    const char* data = text.empty() ? "" : text.data();
    return _statement != nullptr &&
           sqlite3_bind_text64(_statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
  }
  bool BindInt64(int index, sqlite3_int64 value) {
    return _statement != nullptr && sqlite3_bind_int64(_statement, index, value) == SQLITE_OK;
  }
  bool BindInt(int index, int value) {
    return _statement != nullptr && sqlite3_bind_int(_statement, index, value) == SQLITE_OK;
  }
  bool BindDouble(int index, double value) {
    return _statement != nullptr && sqlite3_bind_double(_statement, index, value) == SQLITE_OK;
  }
  int Step() { return _statement != nullptr ? sqlite3_step(_statement) : SQLITE_MISUSE; }

  int ColumnType(int column) const { return sqlite3_column_type(_statement, column); }
  sqlite3_int64 ColumnInt64(int column) const { return sqlite3_column_int64(_statement, column); }
  double ColumnDouble(int column) const { return sqlite3_column_double(_statement, column); }
  std::string_view ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(_statement, column);
    const int size = sqlite3_column_bytes(_statement, column);
    return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text), size) : std::string_view();
  }

 private:
  sqlite3_stmt* _statement;
};

PrefStore::PrefStore(std::unique_ptr<Connection> connection, fs::path filePath)
    : _connection(std::move(connection)), _filePath(std::move(filePath)) {}

PrefStore::~PrefStore() = default;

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
  const MoveOutcome moved = MoveAside(filePath);
  if (!moved.error.empty()) {
    return InMemoryInstead(described + " is not a readable database (" + damage + ") and could not be moved aside (" +
                           moved.error + ")");
  }
  OpenAttempt fresh = OpenDatabase(filePath.string(), true);
  if (fresh.finding.verdict != Verdict::Ready) {
    return InMemoryInstead(described + " cannot be opened (" + fresh.finding.reason + ")");
  }
  std::unique_ptr<PrefStore> store = FromConnection(fresh.db.release(), filePath, described);
  const int kept = store->Restore(salvage.rows);
  const std::string outcome = kept > 0 ? "kept the " + Entries(static_cast<std::size_t>(kept)) + " it could still read"
                                       : "started empty";
  Log::Error(described + " is not a readable database (" + damage + "); moved it to " + moved.movedTo.string() +
             " and " + outcome);
  return store;
}

std::unique_ptr<PrefStore> PrefStore::FromConnection(sqlite3* adopted, const fs::path& filePath, std::string_view described) {
  std::string reason;
  std::unique_ptr<Connection> connection = Connection::Create(Database(adopted), reason);
  if (!connection) {
    return InMemoryInstead(std::string(described) + " cannot be used (" + reason + ")");
  }
  return std::unique_ptr<PrefStore>(new PrefStore(std::move(connection), filePath));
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

int PrefStore::Restore(const std::vector<PrefRow>& rows) {
  BeginTransaction();
  for (const PrefRow& row : rows) {
    Apply({PrefChange::Kind::Set, row});
  }
  return EndTransaction() ? static_cast<int>(rows.size()) : 0;
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
  OpenAttempt attempt = OpenDatabase(":memory:", false);
  std::string reason = attempt.finding.reason;
  std::unique_ptr<Connection> connection;
  if (attempt.finding.verdict == Verdict::Ready) {
    connection = Connection::Create(std::move(attempt.db), reason);
  }
  if (!connection) {
    // Only when memory runs out; every call then answers with its default.
    Log::Error("In-memory preference store cannot be opened (" + reason + "); nothing will be kept");
    connection = std::make_unique<Connection>();
  }
  return std::unique_ptr<PrefStore>(new PrefStore(std::move(connection), {}));
}

std::unique_ptr<PrefStore> PrefStore::InMemoryInstead(std::string_view problem) {
  Log::Error(std::string(problem) + "; preferences are kept in memory for this session only");
  return OpenInMemory();
}

// A row's kind and value, wherever it is held: in the file, or in memory until it is written.
struct PrefStore::StoredValue {
  std::string_view kind;
  int type = SQLITE_NULL;
  sqlite3_int64 integer = 0;
  double real = 0.0;
  std::string_view text;

  static StoredValue Of(const PrefRow& row) {
    StoredValue value;
    value.kind = row.kind;
    if (const auto* integer = std::get_if<std::int64_t>(&row.value)) {
      value.type = SQLITE_INTEGER;
      value.integer = *integer;
    } else if (const auto* real = std::get_if<double>(&row.value)) {
      value.type = SQLITE_FLOAT;
      value.real = *real;
    } else if (const auto* text = std::get_if<std::string>(&row.value)) {
      value.type = SQLITE_TEXT;
      value.text = *text;
    }
    return value;
  }
  static StoredValue Of(const StatementUse& use) {
    return {use.ColumnText(0), use.ColumnType(1), use.ColumnInt64(1), use.ColumnDouble(1), use.ColumnText(1)};
  }
};

bool PrefStore::Lookup(std::string_view key, StatementUse& use, StoredValue& value) const {
  // The operation under way is newer than what waits to be written, which is newer than the file.
  for (const PrefChanges* changes : {&_operation, &_unsaved}) {
    const PrefChanges::Lookup found = changes->Find(key);
    if (found.known) {
      if (found.row != nullptr) {
        value = StoredValue::Of(*found.row);
      }
      return found.row != nullptr;
    }
  }
  if (!Find(use, key)) {
    return false;
  }
  value = StoredValue::Of(use);
  return true;
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
  StatementUse use(_connection->select);
  StoredValue value;
  if (!Lookup(key, use, value)) {
    return defaultValue;
  }
  if (value.kind != kKindInt || value.type != SQLITE_INTEGER) {
    ReportIgnored(key, DescribeRow(value.kind, value.type), "an integer");
    return defaultValue;
  }
  if (value.integer < INT_MIN || value.integer > INT_MAX) {
    ReportIgnored(key, "the integer " + std::to_string(value.integer), "an integer in the int range");
    return defaultValue;
  }
  return static_cast<int>(value.integer);
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
  StatementUse use(_connection->select);
  StoredValue value;
  if (!Lookup(key, use, value)) {
    return defaultValue;
  }
  const bool numberKind = value.kind == kKindFloat || value.kind == kKindInt;
  // A hand-edited 5000 is stored as an integer; it still means 5000.
  if (numberKind && value.type == SQLITE_INTEGER) {
    return static_cast<float>(value.integer);
  }
  if (value.kind != kKindFloat || value.type != SQLITE_FLOAT) {
    ReportIgnored(key, DescribeRow(value.kind, value.type), "a number");
    return defaultValue;
  }
  // The double was made from a float, so narrowing it gives back the same bits.
  if (!std::isfinite(value.real) || std::fabs(value.real) > std::numeric_limits<float>::max()) {
    ReportIgnored(key, "the number " + std::to_string(value.real), "a finite number");
    return defaultValue;
  }
  return static_cast<float>(value.real);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  StatementUse use(_connection->select);
  StoredValue value;
  if (!Lookup(key, use, value)) {
    return std::string(defaultValue);
  }
  if (value.kind != kKindString || value.type != SQLITE_TEXT) {
    ReportIgnored(key, DescribeRow(value.kind, value.type), "a text");
    return std::string(defaultValue);
  }
  return std::string(value.text);
}

void PrefStore::SetInt(std::string_view key, int value) {
  Apply({PrefChange::Kind::Set, PrefRow{std::string(key), std::string(kKindInt), std::int64_t{value}}});
}

void PrefStore::SetFloat(std::string_view key, float value) {
  // SQLite would turn NaN into NULL, and an infinity is no amount of anything the game keeps.
  if (!std::isfinite(value)) {
    ReportFailure("save", key, std::isnan(value) ? "NaN cannot be stored" : "an infinity cannot be stored");
    _transactionFailed = _transactionFailed || InTransaction();
    return;
  }
  Apply({PrefChange::Kind::Set, PrefRow{std::string(key), std::string(kKindFloat), static_cast<double>(value)}});
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
  Apply({PrefChange::Kind::Set, PrefRow{std::string(key), std::string(kKindString), std::string(value)}});
}

bool PrefStore::HasKey(std::string_view key) const {
  StatementUse use(_connection->select);
  StoredValue ignored;
  return Lookup(key, use, ignored);
}

void PrefStore::DeleteKey(std::string_view key) { Apply({PrefChange::Kind::Delete, PrefRow{std::string(key), {}, {}}}); }

void PrefStore::DeleteAll() { Apply({PrefChange::Kind::DeleteAll, {}}); }

bool PrefStore::Find(StatementUse& use, std::string_view key) const {
  const int code = use.BindText(1, key) ? use.Step() : SQLITE_MISUSE;
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    ReportFailure("read", key, ErrorText(_connection->db.get()));
  }
  return code == SQLITE_ROW;
}

bool PrefStore::Write(const PrefChange& change) {
  switch (change.kind) {
    case PrefChange::Kind::DeleteAll: {
      StatementUse use(_connection->deleteAll);
      return use.Step() == SQLITE_DONE;
    }
    case PrefChange::Kind::Delete: {
      StatementUse use(_connection->deleteOne);
      return use.BindText(1, change.row.key) && use.Step() == SQLITE_DONE;
    }
    case PrefChange::Kind::Set: break;
  }
  StatementUse use(_connection->upsert);
  bool bound = use.BindText(1, change.row.key) && use.BindText(2, change.row.kind);
  if (const auto* integer = std::get_if<std::int64_t>(&change.row.value)) {
    bound = bound && use.BindInt64(3, *integer);
  } else if (const auto* real = std::get_if<double>(&change.row.value)) {
    bound = bound && use.BindDouble(3, *real);
  } else if (const auto* text = std::get_if<std::string>(&change.row.value)) {
    bound = bound && use.BindText(3, *text);
  }
  return bound && use.Step() == SQLITE_DONE;
}

bool PrefStore::Run(sqlite3_stmt* statement) {
  StatementUse use(statement);
  return use.Step() == SQLITE_DONE;
}

void PrefStore::Apply(PrefChange change) {
  if (_transactionFailed) {
    return;  // the transaction is dropped already; a write now would land on its own
  }
  // While earlier writes wait in memory, a new one waits with them: written alone it could reach the
  // file before them, and a later failure would leave the file with a mix.
  if (!_operationUnsaved && _unsaved.Empty() && !Write(change)) {
    _operationUnsaved = true;
  }
  _operation.Add(std::move(change));
  if (!InTransaction()) {
    EndOperation();
  }
}

void PrefStore::EndOperation() {
  bool saved = !_operationUnsaved && _unsaved.Empty();
  if (std::exchange(_sqlTransactionOpen, false)) {
    saved = saved && Run(_connection->commit.get());
    if (!saved) {
      Run(_connection->rollback.get());
    }
  }
  if (!saved) {
    _unsaved.Append(_operation);
    WriteUnsaved();
  }
  _operation.Clear();
  _operationUnsaved = false;
}

void PrefStore::RetryUnsavedWrites() {
  if (!_unsaved.Empty() && !InTransaction()) {
    WriteUnsaved();
  }
}

// Everything that waits is written in one transaction, so the file only ever holds whole operations.
void PrefStore::WriteUnsaved() {
  bool written = Run(_connection->begin.get());
  std::string reason = written ? "" : ErrorText(_connection->db.get());
  for (const PrefChange& change : _unsaved.Changes()) {
    if (!written) {
      break;
    }
    written = Write(change);
    if (!written) {
      reason = ErrorText(_connection->db.get());
    }
  }
  if (written) {
    written = Run(_connection->commit.get());
    reason = written ? "" : ErrorText(_connection->db.get());
  }
  if (!written) {
    Run(_connection->rollback.get());
    if (!std::exchange(_savingFails, true)) {
      Log::Error(Name() + " cannot save (" + reason +
                 "); progress is kept in memory and saved as soon as the store takes it");
    }
    return;
  }
  _unsaved.Clear();
  if (std::exchange(_savingFails, false)) {
    Log::Error(Name() + " saves again; the progress kept in memory is written");
  }
}

void PrefStore::BeginTransaction() {
  if (_transactionDepth++ > 0) {
    return;
  }
  _transactionFailed = false;
  if (!_unsaved.Empty()) {
    return;  // the writes join those waiting in memory
  }
  _sqlTransactionOpen = Run(_connection->begin.get());
  _operationUnsaved = !_sqlTransactionOpen;
}

bool PrefStore::EndTransaction() {
  if (_transactionDepth == 0 || --_transactionDepth > 0) {
    return !_transactionFailed;
  }
  if (std::exchange(_transactionFailed, false)) {
    if (std::exchange(_sqlTransactionOpen, false)) {
      Run(_connection->rollback.get());
    }
    _operation.Clear();
    _operationUnsaved = false;
    Log::Error(Name() + " dropped all the writes of an operation, since one of them failed");
    return false;
  }
  EndOperation();
  return true;
}

void PrefStore::ReportIgnored(std::string_view key, std::string_view what, std::string_view expected) const {
  Log::Warning(Name() + " ignores \"" + std::string(key) + "\": it holds " + std::string(what) + " where " +
               std::string(expected) + " belongs; the default is used");
}

void PrefStore::ReportFailure(std::string_view action, std::string_view key, std::string_view reason) const {
  Log::Error(Name() + " could not " + std::string(action) + " \"" + std::string(key) + "\": " + std::string(reason));
}

std::string PrefStore::Name() const {
  return _filePath.empty() ? std::string("In-memory preference store") : "Preference store " + _filePath.string();
}

}  // namespace jg
