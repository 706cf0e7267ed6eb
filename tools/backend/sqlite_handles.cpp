/*
 * Releases SQLite handles when their owning pointers let go.
 */
#include "tools/backend/sqlite_handles.h"

#include <sqlite3.h>

namespace jg::backend {

// While any statement is unfinalized, sqlite3_close returns SQLITE_BUSY and closes nothing.
void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

void SqliteFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

}  // namespace jg::backend
