#pragma once
// How the preference store opens its file and recovers from one it cannot use: the checks a save file
// must pass before it is written to, moving a damaged one aside with its -wal/-shm companions,
// salvaging the rows that still read, and reading a save the game may not write. Used by
// pref_store.cpp only; PrefStore::Open, in pref_store_recovery.cpp, puts the pieces together.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/pref_changes.h"
#include "platform/core/result.h"

namespace jg::pref_recovery {

struct DatabaseCloser {
  // close_v2 waits for any statement still alive instead of failing, so teardown order cannot leak.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// How far a file can be trusted: usable, plainly no database of ours (it may move aside), or
// unusable for another reason (locked, unreadable), which leaves it as it is.
enum class Verdict { Ready, Unreadable, Unusable };

struct Finding {
  Verdict verdict = Verdict::Ready;
  std::string reason;
};

struct OpenAttempt {
  Database db;
  Finding finding;
};

// What could be read of a damaged or read-only save.
struct RowRead {
  std::vector<PrefRow> rows;
  bool complete = false;  // every row was read
  std::string error;      // why reading stopped early, or why it could not start
};

std::string ErrorText(sqlite3* db);
bool Prepare(sqlite3* db, const char* sql, Statement& statement, unsigned int flags = 0);

// Opens (creating it if absent) and checks a store: its header, its integrity, the shape of its prefs
// table; then sets it up for durable writes. `location` may be ":memory:".
OpenAttempt OpenDatabase(const std::string& location, bool onDisk);

bool Exists(const std::filesystem::path& path);
// Follows links: a link to a save elsewhere is a save.
bool IsRegularFile(const std::filesystem::path& path);
// A file we may read but not write: a folder or file the player (or a read-only mount) keeps us out of.
bool IsReadOnly(const std::filesystem::path& filePath);

// Moves the file and its companions to a free "<file>.corrupt-<UTC time>" name, never replacing an
// earlier one; gives that name, or why the move failed.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& filePath);

// Reads every row it can, in table order, up to the first page that fails, leaving the file's bytes as
// they are. A file that plainly is no database is not even opened.
RowRead ReadRows(const std::filesystem::path& filePath, bool replayWal);

}  // namespace jg::pref_recovery
