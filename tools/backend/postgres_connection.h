#pragma once
// The few libpq calls the PostgreSQL event store makes, with RAII handles and one-line errors.
// Values always travel as parameters, never inside the statement text.

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace jg::backend {

struct PgConnectionCloser {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};
using PgConnection = std::unique_ptr<PGconn, PgConnectionCloser>;

struct PgResultCloser {
  void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultCloser>;

// An absent value is SQL NULL.
using PgParameters = std::vector<std::optional<std::string>>;

// A statement that failed. `connectionLost` also holds when the server is still talking but is going
// away (shutting down, crashed, or the connection was cut by an administrator), since the next
// statement on it would fail too.
class PgError : public std::runtime_error {
 public:
  PgError(const std::string& message, bool connectionLost)
      : std::runtime_error(message), connectionLost_(connectionLost) {}
  bool ConnectionLost() const { return connectionLost_; }

 private:
  bool connectionLost_;
};

// Connects with any libpq connection string; throws std::runtime_error naming the reason (never the
// connection string, which may hold a password).
PgConnection PgConnect(const std::string& connection);

// Runs one statement; throws PgError unless it succeeded.
PgResult PgExecute(PGconn* connection, const std::string& sql, const PgParameters& parameters = {});

// Runs "COPY ... FROM STDIN" with `rows` in COPY's text format (see PgCopyField) as one statement,
// so that they commit together; throws PgError unless they did.
void PgCopyIn(PGconn* connection, const std::string& copyStatement, const std::string& rows);

// Appends one field in COPY's text format: backslash, tab, newline and carriage return escaped, so a
// value can never end its field or row early. Absent values are \N.
void PgCopyField(std::string& rows, const std::optional<std::string>& value);

// libpq's last error on this connection, on one line.
std::string PgErrorLine(const PGconn* connection);

bool PgConnected(const PGconn* connection);

// The text of a result cell; empty for NULL.
std::string PgText(const PGresult* result, int row, int column);

}  // namespace jg::backend
