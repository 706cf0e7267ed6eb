#pragma once
// The preference store: the game's persistent key/value state (balance, stats, flags) in
// <data-dir>/prefs.sqlite3, one row per key in prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)
// with kind "int", "float" or "string".
//
// Every set or delete is committed (WAL, synchronous=FULL) before it returns, so a killed process never
// loses a write it was told had happened. The writes of one operation (a purchase, a payout) go through
// a PrefTransaction instead: they commit together, once, or not at all. Nothing here throws or stops
// the game: failures go to the debug log as errors and the caller carries on with its defaults.
//
// When the file stops taking writes (a full disk, an I/O error), nothing is lost for the session: the
// writes wait in memory, reads see them, and they are written again together, whole operations only,
// with the next write or RetryUnsavedWrites. One error says when saving starts failing, one when it
// works again.
//
// A file SQLite cannot read as a database (garbage, truncated, damaged), or whose prefs table has
// another shape, is moved aside as prefs.sqlite3.corrupt-<UTC time> with its -wal/-shm companions.
// Whatever rows of a damaged prefs table can still be read are copied into the fresh store first, so a
// few bad bytes cost only the entries they hit. A file that cannot be opened for other reasons
// (locked, a directory) is left untouched and the store keeps its values in memory for the session; a
// save in a directory the game may only read is loaded into memory and played, with a warning that
// progress will not be saved. How the file is opened, checked and recovered is in
// pref_store_recovery.cpp; the reads, writes and transactions are in pref_store.cpp.
//
// Reads take only what a key's kind can hold: a row of another kind, NULL, a blob, a non-finite float
// or an integer outside the int range reads as the default, with one warning naming the key. An
// integer under a float key is that number.
//
// Use from one thread (the game thread).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/pref_changes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace jg {

class PrefStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite3";

  // Opens or creates <dataDir>/prefs.sqlite3, creating dataDir if needed. Never returns null.
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& dataDir);
  // A store that keeps nothing once destroyed; for tests of the components that use one.
  static std::unique_ptr<PrefStore> OpenInMemory();

  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  ~PrefStore();

  // An absent key, or one whose row holds something else (see above), reads as the caller's default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  // A set replaces the key's kind and value. NaN and infinities are refused with an error.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // The database file; empty when the values live in memory only.
  const std::filesystem::path& FilePath() const { return _filePath; }

  // True while a PrefTransaction is open on this store.
  bool InTransaction() const { return _transactionDepth > 0; }

  // True while writes wait in memory because the file would not take them (a full disk). Reads see
  // them all the same; they are written again, together, with the next write and on RetryUnsavedWrites.
  bool SavingFails() const { return !_unsaved.Empty(); }
  // Tries again to write what waits; the game calls it every few seconds while SavingFails().
  void RetryUnsavedWrites();

 private:
  friend class PrefTransaction;
  struct Connection;  // the SQLite connection and its cached statements
  class StatementUse;

  PrefStore(std::unique_ptr<Connection> connection, std::filesystem::path filePath);

  static std::unique_ptr<PrefStore> InMemoryInstead(std::string_view problem);
  // Takes over an open, checked database.
  static std::unique_ptr<PrefStore> FromConnection(sqlite3* adopted, const std::filesystem::path& filePath,
                                                   std::string_view described);
  // A store in memory holding the rows of a save that cannot be written to.
  static std::unique_ptr<PrefStore> ReadOnlyCopy(const std::filesystem::path& filePath, std::string_view described,
                                                 std::string_view why);
  // Copies rows into this store in one transaction; returns how many were kept.
  int Restore(const std::vector<PrefRow>& rows);

  // Nested transactions fold into the outermost, which commits when it ends.
  void BeginTransaction();
  // False when the operation was dropped (one of its writes was refused); its writes are otherwise
  // kept, on disk or, while saving fails, in memory.
  bool EndTransaction();

  struct StoredValue;
  // The key's value from memory or the file; false when it has none.
  bool Lookup(std::string_view key, StatementUse& use, StoredValue& value) const;
  // True when the key has a row in the file; the statement then sits on it.
  bool Find(StatementUse& use, std::string_view key) const;
  // A write of the operation under way; the operation ends with it outside a transaction.
  void Apply(PrefChange change);
  void EndOperation();
  bool Write(const PrefChange& change);
  void WriteUnsaved();
  // Steps a statement without bindings (begin, commit, rollback); true when it is done.
  static bool Run(sqlite3_stmt* statement);
  void ReportFailure(std::string_view action, std::string_view key, std::string_view reason) const;
  void ReportIgnored(std::string_view key, std::string_view what, std::string_view expected) const;
  std::string Name() const;

  std::unique_ptr<Connection> _connection;
  std::filesystem::path _filePath;
  int _transactionDepth = 0;
  bool _transactionFailed = false;  // a write inside was refused: the whole transaction is dropped
  bool _sqlTransactionOpen = false;
  PrefChanges _operation;          // the writes of the operation under way
  bool _operationUnsaved = false;  // some of them did not reach the file
  PrefChanges _unsaved;            // writes the file did not take yet, oldest first
  bool _savingFails = false;       // the failure has been logged
};

}  // namespace jg
