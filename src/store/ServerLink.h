#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;

// A connection to a PostgreSQL server through libpq, and the results of its statements.
// Everything of the connection but the text itself comes through libpq's own mechanisms
// (password file, service file, sslmode, PG* environment). Every message of this file is one
// line and never repeats a secret given in the connection string (a password, a key's passphrase). Not
// thread-safe: one thread uses a link at a time.

// The connection string as key words without the options libpq holds secret (password,
// sslpassword, and any it marks so later), for messages that name the server; a text libpq
// cannot read gives a fixed placeholder.
QString RedactedConnectionString(const QString& text);

// Whether the connection string gives a value to an option libpq holds secret (a password, a
// key's passphrase), in key words or in a URI.
bool HoldsSecret(const QString& text);

// The result of one statement. Row and column indexes are 0-based; values come as the server's
// text (DATE as yyyy-MM-dd, DOUBLE PRECISION with full precision).
class ServerResult {
public:
  ServerResult() = default;
  explicit ServerResult(pg_result* result);
  // A failure that never reached the server (no connection).
  static ServerResult Failure(const QString& message, const QString& sqlState = {});

  bool Ok() const { return ok_; }
  // The server's message (one line, with its detail), or libpq's; empty when Ok.
  const QString& Error() const { return error_; }
  // The five-character SQLSTATE of a failure ("23505", "42501", "08006"); empty when unknown.
  const QString& SqlState() const { return sqlState_; }

  int Rows() const;
  int Columns() const;
  QString ColumnName(int column) const;
  // The column's type OID (pg_type: 25 text, 1043 varchar, 1082 date, 701 float8, 23 int4, 20 int8).
  unsigned ColumnType(int column) const;
  bool IsNull(int row, int column) const;
  QString Text(int row, int column) const; // a null QString for SQL NULL
  // The value's text as libpq holds it, while this result lives; empty for SQL NULL.
  QByteArrayView Bytes(int row, int column) const;
  // Rows that an INSERT, UPDATE or DELETE touched; 0 for other statements.
  qint64 Affected() const;
  // The command tag ("INSERT 0 1", "COMMIT", "ROLLBACK").
  QString Command() const;

private:
  struct Clear {
    void operator()(pg_result* result) const;
  };
  std::unique_ptr<pg_result, Clear> result_;
  bool ok_ = false;
  QString error_, sqlState_;
};

struct ServerNotification {
  QString channel;
  QString payload;
  int senderPid = 0;
};

class ServerLink {
public:
  // Connects at once, waiting at most 5 s for each host the string names unless the string,
  // PGCONNECT_TIMEOUT or a service sets the wait; Connected() and Error() tell how it went.
  explicit ServerLink(const QString& connectionString);
  ~ServerLink();
  ServerLink(const ServerLink&) = delete;
  ServerLink& operator=(const ServerLink&) = delete;

  bool Connected() const;
  // Why the connection failed or was lost: libpq's message; empty while connected.
  QString Error() const;
  // The connection string without its password, for messages.
  const QString& Name() const { return name_; }
  // The server process of this connection (pg_backend_pid), 0 without a connection.
  int BackendPid() const;
  // The socket to watch for notifications (QSocketNotifier); -1 without a connection.
  int Socket() const;

  // Runs one statement with `parameters` bound as $1, $2, ... in text form: an invalid or null
  // QVariant as NULL (a QVariant holding a null QString is not null in Qt 6: the empty text), a
  // double with the shortest text that reads back the same, a QDate as yyyy-MM-dd, a bool as
  // true/false, anything else as its toString(). The server infers each parameter's type.
  ServerResult Run(const QString& sql, const QVariantList& parameters = {});
  // The same, prepared once per connection and reused by its text.
  ServerResult RunPrepared(const QString& sql, const QVariantList& parameters = {});
  // Sends a prepared statement without waiting for it, so that the server works on it while the
  // caller does something else (reads the page before it); its ticket, or 0 when it was not sent.
  // Any other statement on the link first reads and drops its result: a result is only taken
  // when nothing ran on the link since it was sent.
  quint64 SendPrepared(const QString& sql, const QVariantList& parameters = {});
  // The result of the statement sent with the ticket; none when it was dropped (run it then).
  std::optional<ServerResult> TakeSent(quint64 ticket);
  // Runs statements without parameters, several separated by ';' (the simple query protocol).
  ServerResult RunScript(const QString& sql);

  ServerResult Begin(const QString& mode = {}); // "BEGIN " + mode ("ISOLATION LEVEL REPEATABLE READ")
  // Fails when the transaction had failed: the server then rolled it back.
  ServerResult Commit();
  ServerResult Rollback();
  // True inside a transaction block, also one that failed and waits for its rollback.
  bool InTransaction() const;

  // COPY ... FROM STDIN: StartCopyIn, then PutCopyData with rows in the statement's format, then
  // EndCopyIn gives the COPY's result. A failed step ends the copy; EndCopyIn then fails too.
  ServerResult StartCopyIn(const QString& sql);
  bool PutCopyData(const QByteArray& data);
  ServerResult EndCopyIn();

  // LISTEN on the channel (any text; quoted here); kept across Reset.
  ServerResult Listen(const QString& channel);
  ServerResult Notify(const QString& channel, const QString& payload = {});
  // Reads what the server sent and returns the notifications received since the last call, in
  // order. Never waits.
  std::vector<ServerNotification> TakeNotifications();

  // Connects again with the same string (after the server restarted or the link broke); the
  // prepared statements are prepared again on their next use and the channels listened to again.
  // True when connected.
  bool Reset();

  pg_conn* Handle() const { return conn_; }

private:
  void Prepare();
  // The statement's name on the server, prepared once; null with `failure` when it cannot be.
  const QByteArray* PreparedName(const QString& sql, ServerResult& failure);
  // Reads and drops the result of a statement sent and not taken.
  void Settle();
  // The answer to a statement sent (`sent` false when sending failed), as PQexec gives it: the
  // first failure or the last result, a COPY's at its start. Tells the wait signal.
  ServerResult Answer(bool sent);
  pg_conn* conn_ = nullptr;
  QString name_;
  std::map<QString, QByteArray> prepared_; // statement text -> its name on the server
  std::vector<QString> channels_;
  QString failure_; // a failure before libpq was reached
  bool copyFailed_ = false;
  quint64 sent_ = 0; // the ticket of the statement sent and not yet read, 0 for none
  quint64 tickets_ = 0;
};

// Rolls back at destruction unless committed; for code that returns early on a failure.
class ServerTransaction {
public:
  explicit ServerTransaction(ServerLink& link, const QString& mode = {});
  ~ServerTransaction();
  ServerTransaction(const ServerTransaction&) = delete;
  ServerTransaction& operator=(const ServerTransaction&) = delete;
  // How BEGIN went.
  const ServerResult& Started() const { return begin_; }
  ServerResult Commit();

private:
  ServerLink& link_;
  ServerResult begin_;
  bool open_ = false;
};

// Told, with true, when a statement has kept the desk waiting for kServerPatience, and, with
// false, when its answer came: the window layer shows that the desk waits, which this layer
// knows nothing of. One for the process; empty for none.
inline constexpr int kServerPatience = 150; // milliseconds
void SetServerWaitSignal(std::function<void(bool waiting)> signal);
const std::function<void(bool waiting)>& ServerWaitSignal();

// A name as the server needs it: always in double quotes, so case and blanks are kept.
QString ServerQuoted(const QString& name);
