#pragma once
// The preference store: the game's persistent key/value state (balance, stats, flags) in
// <data-dir>/prefs.sqlite3, one row per key in prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)
// with kind "int", "float" or "string".
//
// Every set or delete is committed (WAL, synchronous=FULL) before it returns, so a killed process never
// loses a write it was told had happened. Nothing here throws or stops the game: failures go to the
// debug log as errors and the caller carries on with its defaults.
//
// A file SQLite cannot read as a database (garbage, truncated, damaged), or whose prefs table has
// another shape, is moved aside as prefs.sqlite3.corrupt-<UTC time> with its -wal/-shm companions and
// the store starts empty. A file that cannot be opened for other reasons (no permission, locked) is
// left untouched and the store keeps its values in memory for the session.
//
// Use from one thread (the game thread).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace jg {

class PrefStore {
 public:
  // Opens or creates <dataDir>/prefs.sqlite3, creating dataDir if needed. Never returns null.
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& dataDir);
  // A store that keeps nothing once destroyed; for tests of the components that use one.
  static std::unique_ptr<PrefStore> OpenInMemory();

  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  ~PrefStore();

  // An absent key, or one stored as another kind, reads as the caller's default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  // A set replaces the key's kind and value. NaN is refused: SQLite would turn it into NULL.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // The database file; empty when the values live in memory only.
  const std::filesystem::path& FilePath() const { return _filePath; }

 private:
  struct Connection;  // the SQLite connection and its cached statements
  class StatementUse;

  PrefStore(std::unique_ptr<Connection> connection, std::filesystem::path filePath);

  static std::unique_ptr<PrefStore> InMemoryInstead(std::string_view problem);

  // True when the key has a row (Find) or a row of this kind (Lookup); the statement then sits on it.
  bool Find(StatementUse& use, std::string_view key) const;
  bool Lookup(StatementUse& use, std::string_view key, std::string_view kind) const;
  // Steps a bound write and logs it when the write did not happen.
  void Finish(StatementUse& use, bool bound, std::string_view action, std::string_view key) const;
  void ReportFailure(std::string_view action, std::string_view key, std::string_view reason) const;
  std::string Name() const;

  std::unique_ptr<Connection> _connection;
  std::filesystem::path _filePath;
};

}  // namespace jg
