/*
 * Runs SQL straight through libpq as a baseline, on one connection held for the object's life.
 * Prepare names each statement by a running number, and Run rebuilds the name from that number.
 * Run copies out the first and last row's leading value before it frees the result.
 */
#include "RawServer.h"

#include <cstdio>
#include <libpq-fe.h>

RawServer::RawServer(const QString& connectionString)
    : conn_(PQconnectdb(connectionString.toUtf8().constData())) {
  if (PQstatus(conn_) != CONNECTION_OK) std::fprintf(stderr, "raw libpq: %s", PQerrorMessage(conn_));
}

RawServer::~RawServer() {
  PQfinish(conn_);
}

int RawServer::Prepare(const char* sql) {
  const QByteArray name = "raw_" + QByteArray::number(prepared_);
  // No parameter types are given, so the server infers them from the statement.
  PGresult* result = PQprepare(conn_, name.constData(), sql, 0, nullptr);
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    std::fprintf(stderr, "raw libpq: %s", PQerrorMessage(conn_));
  PQclear(result);
  // The number advances even after a failure, so names stay unique: raw_0, raw_1 and so on.
  return prepared_++;
}

int RawServer::Run(int statement, const std::vector<QByteArray>& parameters) {
  std::vector<const char*> values;
  // Only pointers are kept, so `parameters` must outlive the call below. A null QByteArray yields
  // an empty string here, not an SQL NULL.
  for (const QByteArray& parameter : parameters)
    values.push_back(parameter.constData());
  const QByteArray name = "raw_" + QByteArray::number(statement);
  PGresult* result =
      PQexecPrepared(conn_, name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0);
  const ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
    std::fprintf(stderr, "raw libpq: %s", PQerrorMessage(conn_));
  // Zero for a command that returns no rows, which leaves First and Last empty.
  const int rows = PQntuples(result);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < PQnfields(result); ++column)
      PQgetvalue(result, row, column);
  first_ = rows > 0 ? QByteArray(PQgetvalue(result, 0, 0)) : QByteArray();
  last_ = rows > 0 ? QByteArray(PQgetvalue(result, rows - 1, 0)) : QByteArray();
  PQclear(result);
  return rows;
}

void RawServer::Exec(const char* sql) {
  PQclear(PQexec(conn_, sql));
}
