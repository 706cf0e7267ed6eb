#include "tools/backend/postgres_connection.h"

#include <stdexcept>

namespace jg::backend {

std::string PgErrorLine(const PGconn* connection) {
  std::string message = connection != nullptr ? PQerrorMessage(connection) : "out of memory";
  for (char& c : message) {
    if (c == '\n' || c == '\r') {
      c = ' ';
    }
  }
  while (!message.empty() && message.back() == ' ') {
    message.pop_back();
  }
  return message.empty() ? "unknown error" : message;
}

bool PgConnected(const PGconn* connection) { return connection != nullptr && PQstatus(connection) == CONNECTION_OK; }

PgConnection PgConnect(const std::string& connection) {
  // Entries before the expanded connection string are defaults it may override.
  const char* keywords[] = {"application_name", "connect_timeout", "dbname", nullptr};
  const char* values[] = {"jellyglide-backend", "2", connection.c_str(), nullptr};
  PgConnection opened(PQconnectdbParams(keywords, values, 1));
  if (!PgConnected(opened.get())) {
    throw std::runtime_error("cannot connect to the event database: " + PgErrorLine(opened.get()));
  }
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
    throw std::runtime_error("event database: " + PgErrorLine(connection));
  }
  return result;
}

std::string PgText(const PGresult* result, int row, int column) {
  if (PQgetisnull(result, row, column)) {
    return "";
  }
  return std::string(PQgetvalue(result, row, column), static_cast<std::size_t>(PQgetlength(result, row, column)));
}

}  // namespace jg::backend
