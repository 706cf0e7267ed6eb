#include "tools/backend/postgres_connection.h"

#include <stdexcept>

namespace jg::backend {

std::string PgErrorLine(const PGconn* connection) {
  const std::string text = connection != nullptr ? PQerrorMessage(connection) : "out of memory";
  std::string message;
  for (const char c : text) {
    const bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
    if (!space) {
      message += c;
    } else if (!message.empty() && message.back() != ' ') {
      message += ' ';
    }
  }
  while (!message.empty() && message.back() == ' ') {
    message.pop_back();
  }
  return message.empty() ? "unknown error" : message;
}

bool PgConnected(const PGconn* connection) { return connection != nullptr && PQstatus(connection) == CONNECTION_OK; }

namespace {

// Server notices (a shutdown's "terminating connection" among them) would go to standard error;
// what matters of them reaches the store as a failed statement.
void IgnoreNotice(void*, const char*) {}

// Errors the server sends carry a SQLSTATE; those libpq makes up itself (a closed socket) carry
// none. Class 08 is a connection exception, 57P a server shutting down or not yet up again.
bool MeansConnectionLost(const PGconn* connection, const PGresult* result) {
  const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string code = state != nullptr ? state : "";
  return !PgConnected(connection) || code.empty() || code.starts_with("08") || code.starts_with("57P");
}

}  // namespace

PgConnection PgConnect(const std::string& connection) {
  // Entries before the expanded connection string are defaults it may override.
  const char* keywords[] = {"application_name", "connect_timeout", "dbname", nullptr};
  const char* values[] = {"jellyglide-backend", "2", connection.c_str(), nullptr};
  PgConnection opened(PQconnectdbParams(keywords, values, 1));
  if (!PgConnected(opened.get())) {
    throw std::runtime_error("cannot connect to the event database: " + PgErrorLine(opened.get()));
  }
  PQsetNoticeProcessor(opened.get(), IgnoreNotice, nullptr);
  return opened;
}

PgResult PgExecute(PGconn* connection, const std::string& sql, const PgParameters& parameters) {
  std::vector<const char*> values;
  values.reserve(parameters.size());
  for (const std::optional<std::string>& parameter : parameters) {
    values.push_back(parameter ? parameter->c_str() : nullptr);
  }
  PgResult result(PQexecParams(connection, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                               nullptr, nullptr, 0));
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw PgError("event database: " + PgErrorLine(connection), MeansConnectionLost(connection, result.get()));
  }
  return result;
}

void PgCopyIn(PGconn* connection, const std::string& copyStatement, const std::string& rows) {
  const PgResult started(PQexec(connection, copyStatement.c_str()));
  if (PQresultStatus(started.get()) != PGRES_COPY_IN) {
    throw PgError("event database: " + PgErrorLine(connection), MeansConnectionLost(connection, started.get()));
  }
  const bool sent = PQputCopyData(connection, rows.data(), static_cast<int>(rows.size())) == 1 &&
                    PQputCopyEnd(connection, nullptr) == 1;
  bool committed = sent;
  bool lost = !sent;
  // The outcome, then the end of the results; the connection is only ready again after both.
  while (PGresult* raw = PQgetResult(connection)) {
    const PgResult result(raw);
    if (PQresultStatus(raw) != PGRES_COMMAND_OK) {
      committed = false;
      lost = lost || MeansConnectionLost(connection, raw);
    }
  }
  if (!committed) {
    throw PgError("event database: " + PgErrorLine(connection), lost || !PgConnected(connection));
  }
}

void PgCopyField(std::string& rows, const std::optional<std::string>& value) {
  if (!value) {
    rows += "\\N";
    return;
  }
  for (const char c : *value) {
    switch (c) {
      case '\\': rows += "\\\\"; break;
      case '\t': rows += "\\t"; break;
      case '\n': rows += "\\n"; break;
      case '\r': rows += "\\r"; break;
      default: rows += c;
    }
  }
}

std::string PgText(const PGresult* result, int row, int column) {
  if (PQgetisnull(result, row, column)) {
    return "";
  }
  return std::string(PQgetvalue(result, row, column), static_cast<std::size_t>(PQgetlength(result, row, column)));
}

}  // namespace jg::backend
