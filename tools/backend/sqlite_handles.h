#pragma once
// Owning SQLite handles for the backend's stores. The deleters live in sqlite_handles.cpp, so a
// store's header needs no sqlite3.h. A store declares its connection before its statements: members
// go in reverse order, so the statements are finalized before the connection closes.

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace jg::backend {

struct SqliteCloser {
  void operator()(sqlite3* db) const;
};
struct SqliteFinalizer {
  void operator()(sqlite3_stmt* statement) const;
};

using SqliteDatabase = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

}  // namespace jg::backend
