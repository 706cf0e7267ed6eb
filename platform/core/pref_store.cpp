/*
 * Keeps preferences as rows of a SQLite table and goes on working from memory while the file
 * refuses writes. A write passes through Apply(), which tries the file at once and also records
 * the change in _operation; EndOperation() then commits, or moves the operation to _unsaved and
 * tries everything waiting again in one transaction. Reads look in _operation, then _unsaved, then
 * the file, so they see the newest value wherever it is. Transactions nest by a depth counter, and
 * the outermost pair opens and closes the operation. The statements are compiled once and borrowed
 * through StatementUse, which resets them after use.
 */
#include "platform/core/pref_store.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <utility>
#include <variant>

#include "platform/core/log.h"
#include "platform/core/pref_store_recovery.h"

namespace jg {
namespace {

namespace fs = std::filesystem;
using pref_recovery::Database;
using pref_recovery::ErrorText;
using pref_recovery::OpenAttempt;
using pref_recovery::OpenDatabase;
using pref_recovery::Prepare;
using pref_recovery::Statement;
using pref_recovery::Verdict;

// These names are stored in the rows and compared on reading, so changing one makes the getters
// ignore rows already saved under the old name.
constexpr std::string_view kKindInt = "int";
constexpr std::string_view kKindFloat = "float";
constexpr std::string_view kKindString = "string";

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

}  // namespace

// The database and the statements compiled for it. Members are destroyed in reverse order, so `db`
// has to stay first: the statements go before the database they belong to.
struct PrefStore::Connection {
  Database db;
  Statement upsert;
  Statement select;
  Statement deleteOne;
  Statement deleteAll;
  Statement begin;
  Statement commit;
  Statement rollback;

  // Fails with SQLite's reason when a statement does not compile.
  static Result<std::unique_ptr<Connection>> Create(Database db) {
    auto connection = std::make_unique<Connection>();
    // Kept for the whole session; told so, SQLite keeps them out of its memory for short-lived ones.
    const auto prepare = [raw = db.get()](const char* sql, Statement& statement) {
      return Prepare(raw, sql, statement, SQLITE_PREPARE_PERSISTENT);
    };
    // The chain stops at the first statement that does not compile, so the error text read below
    // is about that one.
    const bool prepared =
        prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", connection->upsert) &&
        prepare("SELECT kind, value FROM prefs WHERE key = ?1", connection->select) &&
        prepare("DELETE FROM prefs WHERE key = ?1", connection->deleteOne) &&
        prepare("DELETE FROM prefs", connection->deleteAll) &&
        // IMMEDIATE takes the write lock up front, so a busy store fails at the start, not mid-way.
        prepare("BEGIN IMMEDIATE", connection->begin) && prepare("COMMIT", connection->commit) &&
        prepare("ROLLBACK", connection->rollback);
    if (!prepared) {
      return Failure{ErrorText(db.get())};
    }
    connection->db = std::move(db);
    return connection;
  }
};

// One use of a cached statement; leaves it reset and unbound however the use ends.
class PrefStore::StatementUse {
 public:
  // A null statement is accepted, as in the empty connection OpenInMemory() may fall back to:
  // binds then return false and Step() answers SQLITE_MISUSE, so callers see an ordinary failure.
  explicit StatementUse(const Statement& statement) : _statement(statement.get()) {}
  explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  // The reset ends a read that stopped on a row, which would otherwise keep its lock on the file,
  // and lets the statement be bound again. Clearing the bindings drops pointers to text that
  // belongs to the caller.
  ~StatementUse() {
    if (_statement != nullptr) {
      sqlite3_reset(_statement);
      sqlite3_clear_bindings(_statement);
    }
  }

  bool BindText(int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
    const char* data = text.empty() ? "" : text.data();
    // SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so the text must stay alive
    // and unchanged until this use ends.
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
    // The text is fetched before its size, because fetching may convert the value and the byte
    // count must be that of the converted text.
    const unsigned char* text = sqlite3_column_text(_statement, column);
    const int size = sqlite3_column_bytes(_statement, column);
    return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text), size) : std::string_view();
  }

 private:
  sqlite3_stmt* _statement;
};

PrefStore::PrefStore(std::unique_ptr<Connection> connection, fs::path filePath)
    : _connection(std::move(connection)), _filePath(std::move(filePath)) {}

// Defaulted here, where Connection is a complete type; a unique_ptr cannot delete one that is only
// declared.
PrefStore::~PrefStore() = default;

std::unique_ptr<PrefStore> PrefStore::FromConnection(sqlite3* adopted, const fs::path& filePath,
                                                     std::string_view described) {
  // The handle is wrapped before anything can fail, so this function owns it from the start. If
  // the statements do not compile, the caller gets an in-memory store in place of this one.
  Result<std::unique_ptr<Connection>> connection = Connection::Create(Database(adopted));
  if (!connection.Ok()) {
    return InMemoryInstead(std::string(described) + " cannot be used (" + connection.Error() + ")");
  }
  return std::unique_ptr<PrefStore>(new PrefStore(*std::move(connection), filePath));
}

// Writes the rows as one operation and returns their number, or 0 if the operation was dropped.
// Rows that the file refused and that wait in memory are counted as well, since EndTransaction()
// returns true for them.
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
    Result<std::unique_ptr<Connection>> created = Connection::Create(std::move(attempt.db));
    if (created.Ok()) {
      connection = *std::move(created);
    } else {
      reason = created.Error();
    }
  }
  if (!connection) {
    // Only when memory runs out; every call then answers with its default.
    Log::Error("In-memory preference store cannot be opened (" + reason + "); nothing will be kept");
    // The methods use _connection without checking it, so it must not be null even here.
    connection = std::make_unique<Connection>();
  }
  return std::unique_ptr<PrefStore>(new PrefStore(std::move(connection), {}));
}

// A row's kind and value, wherever it is held: in the file, or in memory until it is written.
struct PrefStore::StoredValue {
  // `kind` and `text` are views into a PrefRow or into the statement's current row. They end with
  // the StatementUse or with a change to the list holding the row, so the getters keep `use` alive
  // until they return.
  std::string_view kind;
  int type = SQLITE_NULL;
  sqlite3_int64 integer = 0;
  double real = 0.0;
  std::string_view text;

  // Gives a row in memory the type codes SQLite reports for one in the file, so the getters check
  // both alike. A row without a value stays SQLITE_NULL.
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
    // The braces evaluate from left to right, and the type has to be read before the text: asking
    // for text may convert the value, after which SQLite no longer defines its type.
    return {use.ColumnText(0), use.ColumnType(1), use.ColumnInt64(1), use.ColumnDouble(1), use.ColumnText(1)};
  }
};

// Fills `value` and returns true if the key has a row. The caller supplies `use`, which is stepped
// only when memory knows nothing of the key, because the views in `value` may depend on it.
bool PrefStore::Lookup(std::string_view key, StatementUse& use, StoredValue& value) const {
  // The operation under way is newer than what waits to be written, which is newer than the file.
  for (const PrefChanges* changes : {&_operation, &_unsaved}) {
    const PrefChanges::Lookup found = changes->Find(key);
    if (found.known) {
      if (found.row != nullptr) {
        value = StoredValue::Of(*found.row);
      }
      // A key deleted in memory ends the search here, even though the file may still hold its old
      // row.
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
  // The kind and the type must both match, since an edited row can hold a text under the kind
  // "int".
  if (value.kind != kKindInt || value.type != SQLITE_INTEGER) {
    ReportIgnored(key, DescribeRow(value.kind, value.type), "an integer");
    return defaultValue;
  }
  // SQLite integers have 64 bits. A stored 3000000000 is above INT_MAX (2147483647 with a 32-bit
  // int), so it gives the default rather than a wrapped number.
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
  // Integers have been answered above, so what passes here is a real number of kind "float". A 2.5
  // of kind "int" is ignored.
  if (value.kind != kKindFloat || value.type != SQLITE_FLOAT) {
    ReportIgnored(key, DescribeRow(value.kind, value.type), "a number");
    return defaultValue;
  }
  // The double was made from a float, so narrowing it gives back the same bits.
  if (!std::isfinite(value.real) || std::fabs(value.real) > std::numeric_limits<float>::max()) {
    // A double such as 1e300 is finite but beyond the float range, where the cast below would be
    // undefined.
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
  // The copy is made before `use` is destroyed; its reset would leave the view dangling.
  return std::string(value.text);
}

void PrefStore::SetInt(std::string_view key, int value) {
  Apply({PrefChange::Kind::Set, PrefRow{std::string(key), std::string(kKindInt), std::int64_t{value}}});
}

void PrefStore::SetFloat(std::string_view key, float value) {
  // SQLite would turn NaN into NULL, and an infinity is no amount of anything the game keeps.
  if (!std::isfinite(value)) {
    ReportFailure("save", key, std::isnan(value) ? "NaN cannot be stored" : "an infinity cannot be stored");
    // Inside a transaction this dooms the whole operation: later writes are skipped and
    // EndTransaction() drops the earlier ones. Outside, just this write is lost and the old value
    // stays.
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
  // The kind is not checked, so a key counts as present even if the getter asked for it would
  // ignore its row.
  return Lookup(key, use, ignored);
}

void PrefStore::DeleteKey(std::string_view key) {
  Apply({PrefChange::Kind::Delete, PrefRow{std::string(key), {}, {}}});
}

void PrefStore::DeleteAll() { Apply({PrefChange::Kind::DeleteAll, {}}); }

bool PrefStore::Find(StatementUse& use, std::string_view key) const {
  // SQLITE_ROW means found and SQLITE_DONE means no such key. Anything else is logged and then
  // treated as absent, so a getter falls back to its default.
  const int code = use.BindText(1, key) ? use.Step() : SQLITE_MISUSE;
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    ReportFailure("read", key, ErrorText(_connection->db.get()));
  }
  return code == SQLITE_ROW;
}

// Sends one change to the file and reports success without logging; the callers decide what a
// failure means. Outside an SQL transaction SQLite commits the statement by itself.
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
  // The type held by the variant decides the type SQLite stores. A row without a value leaves ?3
  // unbound, which SQLite takes as NULL.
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
  // Recorded even when the file took the write, because a later failure may roll it back and this
  // copy is then what gets written again. It comes after Write(), which still needs the change
  // that is moved from here.
  _operation.Add(std::move(change));
  // Outside a transaction a single write is a whole operation and ends at once.
  if (!InTransaction()) {
    EndOperation();
  }
}

void PrefStore::EndOperation() {
  // One refused write, or older ones still waiting, means that the file does not hold the whole
  // operation, so an open SQL transaction is rolled back instead of committed.
  bool saved = !_operationUnsaved && _unsaved.Empty();
  if (std::exchange(_sqlTransactionOpen, false)) {
    saved = saved && Run(_connection->commit.get());
    if (!saved) {
      Run(_connection->rollback.get());
    }
  }
  if (!saved) {
    // Appended after the older writes so that the newer value wins: with 50 waiting for a key and
    // 70 set by this operation, one entry with 70 remains. The operation is complete here, so it
    // can join the waiting list.
    _unsaved.Append(_operation);
    WriteUnsaved();
  }
  _operation.Clear();
  _operationUnsaved = false;
}

void PrefStore::RetryUnsavedWrites() {
  // Not during a transaction: one begun while writes were waiting has no SQL transaction open.
  // Emptying _unsaved halfway would send its remaining writes straight to the file, and
  // EndOperation() would take the earlier ones as saved.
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
    // The reason was read before this rollback, which may replace SQLite's last error. The result
    // is ignored, as there may be nothing to roll back, for instance when BEGIN itself failed.
    Run(_connection->rollback.get());
    // The flag lets the first failure in a row be logged and keeps the retries after it quiet.
    // _unsaved is left untouched for the next attempt.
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
  // Only the outermost call, which finds the depth at 0, starts anything; inner ones are just
  // counted.
  if (_transactionDepth++ > 0) {
    return;
  }
  _transactionFailed = false;
  if (!_unsaved.Empty()) {
    return;  // the writes join those waiting in memory
  }
  _sqlTransactionOpen = Run(_connection->begin.get());
  // If the write lock cannot be had, the operation is collected in memory and EndOperation() tries
  // to write it as a whole.
  _operationUnsaved = !_sqlTransactionOpen;
}

bool PrefStore::EndTransaction() {
  // After two begins, the first end takes the depth from 2 to 1 and just tells whether a write has
  // failed so far; the second reaches 0 and closes the operation. A call without a begin changes
  // nothing.
  if (_transactionDepth == 0 || --_transactionDepth > 0) {
    return !_transactionFailed;
  }
  // Drops this operation alone, from the file and from memory; writes of earlier operations in
  // _unsaved go on waiting.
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
  // True means that the operation was kept as a whole, in the file or in memory until the file
  // takes it.
  return true;
}

// The row itself is left as it is, so the warning comes again at the next read of the same kind.
void PrefStore::ReportIgnored(std::string_view key, std::string_view what, std::string_view expected) const {
  Log::Warning(Name() + " ignores \"" + std::string(key) + "\": it holds " + std::string(what) + " where " +
               std::string(expected) + " belongs; the default is used");
}

void PrefStore::ReportFailure(std::string_view action, std::string_view key, std::string_view reason) const {
  Log::Error(Name() + " could not " + std::string(action) + " \"" + std::string(key) + "\": " + std::string(reason));
}

std::string PrefStore::Name() const {
  // An empty path marks a store made by OpenInMemory().
  return _filePath.empty() ? std::string("In-memory preference store") : "Preference store " + _filePath.string();
}

}  // namespace jg
