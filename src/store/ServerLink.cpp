/*
 * Talks to a PostgreSQL server through libpq, whose functions are looked up at run time. Run,
 * RunPrepared and RunScript send a statement and leave the waiting to Answer, which watches the
 * socket, signals a long wait and reduces the results to one. SendPrepared instead leaves its
 * answer pending under a ticket; TakeSent collects it, and Settle discards it before another
 * statement goes out, because the connection takes the next query only after the last one's
 * results are read. Reset starts a new session and renews the settings and the channels listened
 * to. ServerTransaction rolls back on destruction unless Commit was called.
 */
#include "ServerLink.h"

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <poll.h>
#include <type_traits>

namespace {

// libpq, loaded when the first link to a server is made rather than with the program, so that a
// desk on the folder never loads it and what it brings (Kerberos, LDAP, TLS): they cost a
// start-up a few milliseconds and megabytes. Its functions are named as libpq names them.
struct Libpq {
  // Taking each type from libpq's own declaration keeps calls through these pointers checked
  // against its signatures, and decltype alone makes no link-time reference to the library.
  decltype(&::PQbackendPID) PQbackendPID = nullptr;
  decltype(&::PQclear) PQclear = nullptr;
  decltype(&::PQcmdStatus) PQcmdStatus = nullptr;
  decltype(&::PQcmdTuples) PQcmdTuples = nullptr;
  decltype(&::PQconnectdbParams) PQconnectdbParams = nullptr;
  decltype(&::PQconninfoFree) PQconninfoFree = nullptr;
  decltype(&::PQconninfoParse) PQconninfoParse = nullptr;
  decltype(&::PQconsumeInput) PQconsumeInput = nullptr;
  decltype(&::PQerrorMessage) PQerrorMessage = nullptr;
  decltype(&::PQexec) PQexec = nullptr;
  decltype(&::PQfinish) PQfinish = nullptr;
  decltype(&::PQfname) PQfname = nullptr;
  decltype(&::PQfreemem) PQfreemem = nullptr;
  decltype(&::PQftype) PQftype = nullptr;
  decltype(&::PQgetResult) PQgetResult = nullptr;
  decltype(&::PQgetisnull) PQgetisnull = nullptr;
  decltype(&::PQgetlength) PQgetlength = nullptr;
  decltype(&::PQgetvalue) PQgetvalue = nullptr;
  decltype(&::PQisBusy) PQisBusy = nullptr;
  decltype(&::PQnfields) PQnfields = nullptr;
  decltype(&::PQnotifies) PQnotifies = nullptr;
  decltype(&::PQntuples) PQntuples = nullptr;
  decltype(&::PQputCopyData) PQputCopyData = nullptr;
  decltype(&::PQputCopyEnd) PQputCopyEnd = nullptr;
  decltype(&::PQresStatus) PQresStatus = nullptr;
  decltype(&::PQreset) PQreset = nullptr;
  decltype(&::PQresultErrorField) PQresultErrorField = nullptr;
  decltype(&::PQresultErrorMessage) PQresultErrorMessage = nullptr;
  decltype(&::PQresultStatus) PQresultStatus = nullptr;
  decltype(&::PQsendPrepare) PQsendPrepare = nullptr;
  decltype(&::PQsendQuery) PQsendQuery = nullptr;
  decltype(&::PQsendQueryParams) PQsendQueryParams = nullptr;
  decltype(&::PQsendQueryPrepared) PQsendQueryPrepared = nullptr;
  decltype(&::PQsetNoticeProcessor) PQsetNoticeProcessor = nullptr;
  decltype(&::PQsocket) PQsocket = nullptr;
  decltype(&::PQstatus) PQstatus = nullptr;
  decltype(&::PQtransactionStatus) PQtransactionStatus = nullptr;
  QString failure; // why the library could not be loaded; empty when it was
};

// The load is tried once, on the first call, and its outcome stays for the life of the program, a
// failure included. After a failure pointers may be null, so callers test `failure` before they
// call through them. The handle is not closed, as the pointers need the library to stay loaded.
const Libpq& Pq() {
  static const Libpq library = [] {
    Libpq library;
    // RTLD_NOW resolves the library's symbols at once, so a broken installation shows up here and
    // not at some later call.
    void* handle = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      library.failure = QString::fromLocal8Bit(dlerror());
      return library;
    }
    // The cast takes its type from the member passed in. Only the first missing name is reported,
    // though the remaining ones are still looked up.
    const auto Load = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
      if (!function && library.failure.isEmpty())
        library.failure = QStringLiteral("libpq lacks %1").arg(name);
    };
    Load(library.PQbackendPID, "PQbackendPID");
    Load(library.PQclear, "PQclear");
    Load(library.PQcmdStatus, "PQcmdStatus");
    Load(library.PQcmdTuples, "PQcmdTuples");
    Load(library.PQconnectdbParams, "PQconnectdbParams");
    Load(library.PQconninfoFree, "PQconninfoFree");
    Load(library.PQconninfoParse, "PQconninfoParse");
    Load(library.PQconsumeInput, "PQconsumeInput");
    Load(library.PQerrorMessage, "PQerrorMessage");
    Load(library.PQexec, "PQexec");
    Load(library.PQfinish, "PQfinish");
    Load(library.PQfname, "PQfname");
    Load(library.PQfreemem, "PQfreemem");
    Load(library.PQftype, "PQftype");
    Load(library.PQgetResult, "PQgetResult");
    Load(library.PQgetisnull, "PQgetisnull");
    Load(library.PQgetlength, "PQgetlength");
    Load(library.PQgetvalue, "PQgetvalue");
    Load(library.PQisBusy, "PQisBusy");
    Load(library.PQnfields, "PQnfields");
    Load(library.PQnotifies, "PQnotifies");
    Load(library.PQntuples, "PQntuples");
    Load(library.PQputCopyData, "PQputCopyData");
    Load(library.PQputCopyEnd, "PQputCopyEnd");
    Load(library.PQresStatus, "PQresStatus");
    Load(library.PQreset, "PQreset");
    Load(library.PQresultErrorField, "PQresultErrorField");
    Load(library.PQresultErrorMessage, "PQresultErrorMessage");
    Load(library.PQresultStatus, "PQresultStatus");
    Load(library.PQsendPrepare, "PQsendPrepare");
    Load(library.PQsendQuery, "PQsendQuery");
    Load(library.PQsendQueryParams, "PQsendQueryParams");
    Load(library.PQsendQueryPrepared, "PQsendQueryPrepared");
    Load(library.PQsetNoticeProcessor, "PQsetNoticeProcessor");
    Load(library.PQsocket, "PQsocket");
    Load(library.PQstatus, "PQstatus");
    Load(library.PQtransactionStatus, "PQtransactionStatus");
    return library;
  }();
  return library;
}

} // namespace

namespace {

// libpq's texts end in a newline and may span several lines.
QString OneLine(const char* text) {
  // A null pointer gives an empty text, and runs of white space become one space: "a\n  b\n" turns
  // into "a b".
  return QString::fromUtf8(text ? text : "").simplified();
}

// What libpq says about a string it cannot read quotes pieces of it, which may be a password. A
// key it does not know is quoted whole and is a key, never a value, so it is named: the piece that
// tells the IT person which word is misspelt.
QString WithoutQuotedPieces(const QString& message) {
  static const QRegularExpression unknownKey(
      QStringLiteral("^(invalid connection option|invalid URI query parameter:) \"([A-Za-z_]+)\"$"));
  if (unknownKey.match(message).hasMatch()) return message;
  // For example, missing "=" after "abc" becomes missing "..." after "...": the pieces go, the
  // sentence stays readable.
  static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
  QString text = message;
  return text.replace(quoted, QStringLiteral("\"...\""));
}

// Writes a value the way a connection string needs it: main stays main, my db becomes 'my db', and
// it's becomes 'it\'s'. Backslashes are doubled first; done second, that step would also double
// those put before apostrophes.
QString KeywordValue(const QString& value) {
  static const QRegularExpression plain(QStringLiteral("^[^\\s'\\\\]+$"));
  if (plain.match(value).hasMatch()) return value;
  QString escaped = value;
  escaped.replace('\\', QStringLiteral("\\\\")).replace('\'', QStringLiteral("\\'"));
  return '\'' + escaped + '\'';
}

// Floating-point numbers get the fewest digits that read back as the same double, so 0.1 goes out
// as 0.1. A float is widened first, so 0.1f goes out as 0.10000000149011612.
QByteArray ParameterText(const QVariant& value) {
  switch (value.typeId()) {
  case QMetaType::Double:
  case QMetaType::Float:
    return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
  case QMetaType::QDate:
    return value.toDate().toString(Qt::ISODate).toUtf8();
  case QMetaType::QDateTime:
    return value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
  case QMetaType::Bool:
    return value.toBool() ? "true" : "false";
  case QMetaType::QByteArray:
    return value.toByteArray();
  default:
    return value.toString().toUtf8();
  }
}

// The texts of the parameters and the pointers libpq takes (null for SQL NULL).
struct BoundParameters {
  // The pointers point into `texts`, so they are taken in a second loop once all texts are in
  // place, and the object must live until libpq's send function has returned. NULL needs a null
  // pointer, since an empty text is a value of its own.
  explicit BoundParameters(const QVariantList& parameters) {
    texts.reserve(size_t(parameters.size()));
    for (const QVariant& value : parameters)
      texts.push_back(value.isNull() ? QByteArray() : ParameterText(value));
    for (int i = 0; i < parameters.size(); ++i)
      pointers.push_back(parameters[i].isNull() ? nullptr : texts[size_t(i)].constData());
  }
  int Count() const { return int(pointers.size()); }
  std::vector<QByteArray> texts;
  std::vector<const char*> pointers;
};

// Session settings the readers of this file rely on: UTF-8 texts, ISO dates, shortest exact
// floating-point output.
const char kSessionSetup[] =
    "SET client_encoding TO 'UTF8'; SET DateStyle TO 'ISO, YMD'; SET extra_float_digits TO 1";

// How long the desk waits for each host of the connection string, in seconds: as long as the
// folder store waits for a lock.
const char kConnectTimeout[] = "5";

} // namespace

QString RedactedConnectionString(const QString& text) {
  if (!Pq().failure.isEmpty()) return QStringLiteral("(a connection string)");
  // libpq sets `error` only when parsing fails, and PQfreemem accepts a null pointer, so it is
  // freed without a test.
  char* error = nullptr;
  PQconninfoOption* options = Pq().PQconninfoParse(text.toUtf8().constData(), &error);
  Pq().PQfreemem(error);
  if (!options) return QStringLiteral("(an unreadable connection string)");
  QStringList parts;
  // libpq marks the options whose values are secret (password, sslpassword) with the display
  // character '*'; those never leave.
  for (const PQconninfoOption* option = options; option->keyword; ++option)
    if (option->val && !(option->dispchar && option->dispchar[0] == '*'))
      parts << QStringLiteral("%1=%2").arg(QLatin1String(option->keyword),
                                           KeywordValue(QString::fromUtf8(option->val)));
  Pq().PQconninfoFree(options);
  return parts.join(' ');
}

// False also comes back when the library is not loaded or the string cannot be read. A secret
// option that is present but empty does not count.
bool HoldsSecret(const QString& text) {
  if (!Pq().failure.isEmpty()) return false;
  char* error = nullptr;
  PQconninfoOption* options = Pq().PQconninfoParse(text.toUtf8().constData(), &error);
  Pq().PQfreemem(error);
  if (!options) return false;
  bool secret = false;
  for (const PQconninfoOption* option = options; option->keyword; ++option)
    secret = secret || (option->val && option->val[0] && option->dispchar && option->dispchar[0] == '*');
  Pq().PQconninfoFree(options);
  return secret;
}

void ServerResult::Clear::operator()(pg_result* result) const {
  Pq().PQclear(result);
}

// Takes over the libpq result, including one that reports an error.
ServerResult::ServerResult(pg_result* result) : result_(result) {
  if (!result) {
    error_ = QStringLiteral("no result from the server");
    return;
  }
  const ExecStatusType status = Pq().PQresultStatus(result);
  // COPY_IN counts as success because that is how the server answers StartCopyIn; a copy out or an
  // empty query ends as an error.
  ok_ = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN;
  if (ok_) return;
  // Errors that libpq makes itself, such as a lost connection, carry no SQLSTATE and no primary
  // message. The text then falls back to libpq's whole message and at last to the name of the
  // status.
  sqlState_ = QString::fromLatin1(Pq().PQresultErrorField(result, PG_DIAG_SQLSTATE));
  const QString primary = OneLine(Pq().PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
  const QString detail = OneLine(Pq().PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL));
  error_ = primary.isEmpty() ? OneLine(Pq().PQresultErrorMessage(result)) : primary;
  if (!detail.isEmpty()) error_ += QStringLiteral(" (%1)").arg(detail);
  if (error_.isEmpty()) error_ = QString::fromLatin1(Pq().PQresStatus(status));
}

// There is no libpq result behind it, so Rows, Columns and Affected give 0.
ServerResult ServerResult::Failure(const QString& message, const QString& sqlState) {
  ServerResult result;
  result.error_ = message;
  result.sqlState_ = sqlState;
  return result;
}

int ServerResult::Rows() const {
  return result_ ? Pq().PQntuples(result_.get()) : 0;
}

int ServerResult::Columns() const {
  return result_ ? Pq().PQnfields(result_.get()) : 0;
}

QString ServerResult::ColumnName(int column) const {
  return QString::fromUtf8(Pq().PQfname(result_.get(), column));
}

unsigned ServerResult::ColumnType(int column) const {
  return Pq().PQftype(result_.get(), column);
}

bool ServerResult::IsNull(int row, int column) const {
  return Pq().PQgetisnull(result_.get(), row, column);
}

// An SQL NULL gives a null QString; IsNull tells it from an empty text more plainly.
QString ServerResult::Text(int row, int column) const {
  if (IsNull(row, column)) return {};
  return QString::fromUtf8(Bytes(row, column));
}

// The view points into libpq's memory and is good only while the result is held. The length comes
// from libpq, so a zero byte does not cut the value short.
QByteArrayView ServerResult::Bytes(int row, int column) const {
  return {Pq().PQgetvalue(result_.get(), row, column), Pq().PQgetlength(result_.get(), row, column)};
}

// libpq gives the count as text, "5" for the tag "INSERT 0 5", and an empty text for commands
// without a count, which becomes 0.
qint64 ServerResult::Affected() const {
  return result_ ? QByteArray(Pq().PQcmdTuples(result_.get())).toLongLong() : 0;
}

QString ServerResult::Command() const {
  return result_ ? QString::fromLatin1(Pq().PQcmdStatus(result_.get())) : QString();
}

// `name_` is built from the redacted string, so it can be shown without giving away a password.
ServerLink::ServerLink(const QString& connectionString) : name_(RedactedConnectionString(connectionString)) {
  if (!Pq().failure.isEmpty()) {
    failure_ = QStringLiteral("the PostgreSQL client library cannot be loaded: %1").arg(Pq().failure);
    return;
  }
  // The bytes are held in a variable because `values` below keeps a pointer to them until the
  // connection call returns.
  const QByteArray text = connectionString.toUtf8();
  char* error = nullptr;
  PQconninfoOption* options = Pq().PQconninfoParse(text.constData(), &error);
  if (!options) {
    failure_ = QStringLiteral("cannot read the connection string: %1")
                   .arg(WithoutQuotedPieces(error ? OneLine(error) : QStringLiteral("out of memory")));
    Pq().PQfreemem(error);
    return;
  }
  // libpq waits for a host without end: one whose machine is gone would hold the desk for minutes
  // (or for ever, when something there takes the connection and never answers) before the next
  // host of the string is tried. Set anywhere, the office's own limit wins; a service file's
  // cannot be seen from here, so a named service keeps libpq's way.
  bool ownTimeout = qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT") || qEnvironmentVariableIsSet("PGSERVICE");
  for (const PQconninfoOption* option = options; option->keyword; ++option)
    if (option->val &&
        (qstrcmp(option->keyword, "connect_timeout") == 0 || qstrcmp(option->keyword, "service") == 0))
      ownTimeout = true;
  Pq().PQconninfoFree(options);
  // Key words before dbname are defaults that the string overrides; libpq skips a null value.
  const char* const keywords[] = {"connect_timeout", "dbname", "fallback_application_name", nullptr};
  // With connect_timeout=20 in the string the first value is null and 20 holds; with no limit
  // found anywhere it is "5". The fallback name applies only where no application name is given
  // elsewhere.
  const char* const values[] = {ownTimeout ? nullptr : kConnectTimeout, text.constData(), "postdesk",
                                nullptr};
  // The final 1 lets libpq read dbname as a whole connection string. A failed connection still
  // gives an object, which holds the message for Error and must be finished; null comes back only
  // when memory runs out.
  conn_ = Pq().PQconnectdbParams(keywords, values, 1);
  if (Connected()) Prepare();
}

ServerLink::~ServerLink() {
  if (conn_) Pq().PQfinish(conn_);
}

// The server's notices (a DROP ... CASCADE naming what it dropped) are no errors; libpq would
// print them.
void IgnoreNotice(void*, const char*) {}

// The settings belong to the server's session, so this must run after connecting and again after a
// reset.
void ServerLink::Prepare() {
  Pq().PQsetNoticeProcessor(conn_, IgnoreNotice, nullptr);
  Pq().PQclear(Pq().PQexec(conn_, kSessionSetup));
}

// This is what libpq last noticed. A server that has gone away shows only once a send or a read
// has failed.
bool ServerLink::Connected() const {
  return conn_ && Pq().PQstatus(conn_) == CONNECTION_OK;
}

// `failure_` comes first because it is set where no connection was ever tried.
QString ServerLink::Error() const {
  if (!failure_.isEmpty()) return failure_;
  if (!conn_) return QStringLiteral("out of memory");
  return Connected() ? QString() : OneLine(Pq().PQerrorMessage(conn_));
}

int ServerLink::BackendPid() const {
  return Connected() ? Pq().PQbackendPID(conn_) : 0;
}

int ServerLink::Socket() const {
  return conn_ ? Pq().PQsocket(conn_) : -1;
}

// There is one signal for the whole program, shared by all links; being local to the function, it
// exists before its first use.
std::function<void(bool)>& WaitSignal() {
  static std::function<void(bool)> signal;
  return signal;
}

void SetServerWaitSignal(std::function<void(bool waiting)> signal) {
  WaitSignal() = std::move(signal);
}

const std::function<void(bool waiting)>& ServerWaitSignal() {
  return WaitSignal();
}

// Waits for the query just sent, or for one sent earlier, and returns a single result for it. The
// signal is called while the query is still open on this link.
ServerResult ServerLink::Answer(bool sent) {
  if (!sent) return ServerResult::Failure(OneLine(Pq().PQerrorMessage(conn_)));
  bool told = false;
  const QDeadlineTimer patience(kServerPatience);
  while (Pq().PQisBusy(conn_)) {
    pollfd socket{Pq().PQsocket(conn_), POLLIN, 0};
    // The remaining time is worked out anew on each turn, so an interrupted or partial read does
    // not restart the patience. Once the wait has been told, -1 makes poll wait without limit.
    const int ready = poll(&socket, 1, told ? -1 : int(patience.remainingTime()));
    if (ready == 0) {
      told = true;
      if (WaitSignal()) WaitSignal()(true);
    } else if (ready < 0 ? errno != EINTR : !Pq().PQconsumeInput(conn_)) {
      break; // the broken link is what PQgetResult answers
    }
  }
  PGresult* answer = nullptr;
  // Reading until null is what frees the connection for the next query. The first fatal error is
  // kept, otherwise the last result: "SELECT 1; SELECT 2" gives the second, but if the first
  // statement fails its error stays.
  while (PGresult* next = Pq().PQgetResult(conn_)) {
    const ExecStatusType status = Pq().PQresultStatus(next);
    if (answer && Pq().PQresultStatus(answer) == PGRES_FATAL_ERROR) {
      Pq().PQclear(next);
    } else {
      Pq().PQclear(answer);
      answer = next;
    }
    // While a copy is open, PQgetResult would return the same status again and again, so the loop
    // must end here; for a copy in, EndCopyIn reads the rest.
    if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) break;
  }
  // Calls with false only if true was told before, so the two come in pairs.
  if (told && WaitSignal()) WaitSignal()(false);
  return ServerResult(answer);
}

// The server infers the parameter types, and values travel as text both ways. This protocol takes
// one statement per call; RunScript takes several.
ServerResult ServerLink::Run(const QString& sql, const QVariantList& parameters) {
  if (!conn_) return ServerResult::Failure(Error());
  Settle();
  const BoundParameters bound(parameters);
  return Answer(Pq().PQsendQueryParams(conn_, sql.toUtf8().constData(), bound.Count(), nullptr,
                                       bound.pointers.data(), nullptr, nullptr, 0));
}

// Statements are prepared once per SQL text and session. Names count up from postdesk_1, and an
// entry is added only on success, so a failed attempt leaves its name free for the next. `failure`
// is set only when null is returned.
const QByteArray* ServerLink::PreparedName(const QString& sql, ServerResult& failure) {
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    const QByteArray name = "postdesk_" + QByteArray::number(qulonglong(prepared_.size()) + 1);
    ServerResult prepared =
        Answer(Pq().PQsendPrepare(conn_, name.constData(), sql.toUtf8().constData(), 0, nullptr));
    if (!prepared.Ok()) {
      failure = std::move(prepared);
      return nullptr;
    }
    it = prepared_.emplace(sql, name).first;
  }
  return &it->second;
}

// The first use of a text costs two exchanges with the server, later ones a single one.
ServerResult ServerLink::RunPrepared(const QString& sql, const QVariantList& parameters) {
  if (!conn_) return ServerResult::Failure(Error());
  Settle();
  ServerResult failure;
  const QByteArray* name = PreparedName(sql, failure);
  if (!name) return failure;
  const BoundParameters bound(parameters);
  return Answer(Pq().PQsendQueryPrepared(conn_, name->constData(), bound.Count(), bound.pointers.data(),
                                         nullptr, nullptr, 0));
}

// Only preparing a new text waits here; the answer to the statement itself is left unread. 0 means
// nothing was sent, and the reason is not passed on.
quint64 ServerLink::SendPrepared(const QString& sql, const QVariantList& parameters) {
  if (!Connected()) return 0;
  Settle();
  ServerResult failure;
  const QByteArray* name = PreparedName(sql, failure);
  if (!name) return 0;
  const BoundParameters bound(parameters);
  if (Pq().PQsendQueryPrepared(conn_, name->constData(), bound.Count(), bound.pointers.data(), nullptr,
                               nullptr, 0) != 1)
    return 0;
  sent_ = ++tickets_;
  return sent_;
}

// Only the latest ticket still pending has an answer. If SendPrepared gave 7 and a Run followed,
// Settle has discarded that answer, and TakeSent(7) returns nothing.
std::optional<ServerResult> ServerLink::TakeSent(quint64 ticket) {
  if (ticket == 0 || ticket != sent_) return std::nullopt;
  sent_ = 0;
  return Answer(true);
}

// libpq refuses a new query while an earlier answer is unread. An error in the discarded answer is
// lost with it.
void ServerLink::Settle() {
  if (sent_ == 0) return;
  sent_ = 0;
  Answer(true);
}

// The simple protocol allows several statements separated by semicolons but no parameters. Outside
// an explicit transaction the server runs them as one, so a failure undoes the earlier ones too.
ServerResult ServerLink::RunScript(const QString& sql) {
  if (!conn_) return ServerResult::Failure(Error());
  Settle();
  return Answer(Pq().PQsendQuery(conn_, sql.toUtf8().constData()));
}

ServerResult ServerLink::Begin(const QString& mode) {
  return RunScript(mode.isEmpty() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN ") + mode);
}

// After a failed statement the server accepts COMMIT without an error but rolls back, which only
// the command tag reveals. Without this test the caller would take lost writes for stored ones.
ServerResult ServerLink::Commit() {
  ServerResult result = RunScript(QStringLiteral("COMMIT"));
  if (result.Ok() && result.Command() == QLatin1String("ROLLBACK"))
    return ServerResult::Failure(QStringLiteral("the transaction failed and was rolled back"), "25P02");
  return result;
}

ServerResult ServerLink::Rollback() {
  return RunScript(QStringLiteral("ROLLBACK"));
}

// A failed transaction counts, since it still needs its rollback. So does a query in progress,
// even one outside a transaction block, such as an unread answer to SendPrepared.
bool ServerLink::InTransaction() const {
  if (!conn_) return false;
  const PGTransactionStatusType status = Pq().PQtransactionStatus(conn_);
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

ServerResult ServerLink::StartCopyIn(const QString& sql) {
  copyFailed_ = false;
  return RunScript(sql);
}

// After one failure further pieces are refused until StartCopyIn clears the flag. libpq takes the
// length as an int, so a piece must fit in one.
bool ServerLink::PutCopyData(const QByteArray& data) {
  if (copyFailed_ || !conn_) return false;
  copyFailed_ = Pq().PQputCopyData(conn_, data.constData(), int(data.size())) != 1;
  return !copyFailed_;
}

// Passing a message instead of null makes the server abandon the copy, so rows sent before a
// failure are not kept.
ServerResult ServerLink::EndCopyIn() {
  if (!conn_) return ServerResult::Failure(Error());
  if (Pq().PQputCopyEnd(conn_, copyFailed_ ? "the copy was abandoned" : nullptr) != 1)
    return ServerResult::Failure(OneLine(Pq().PQerrorMessage(conn_)));
  ServerResult outcome = ServerResult::Failure(QStringLiteral("no result from the server"));
  bool failed = false;
  // The results are read to the end to free the connection; the first failure is kept, otherwise
  // the last result.
  while (PGresult* result = Pq().PQgetResult(conn_)) {
    ServerResult next(result);
    if (!failed) {
      failed = !next.Ok();
      outcome = std::move(next);
    }
  }
  return outcome;
}

// Quoting keeps the channel's upper and lower case. It is remembered once, and only on success,
// for Reset to ask for again.
ServerResult ServerLink::Listen(const QString& channel) {
  ServerResult result = RunScript(QStringLiteral("LISTEN ") + ServerQuoted(channel));
  if (result.Ok() && std::find(channels_.begin(), channels_.end(), channel) == channels_.end())
    channels_.push_back(channel);
  return result;
}

// The function form takes parameters, which the NOTIFY statement does not, so neither text needs
// escaping.
ServerResult ServerLink::Notify(const QString& channel, const QString& payload) {
  return Run(QStringLiteral("SELECT pg_notify($1, $2)"), {channel, payload});
}

// Takes in what has already arrived without waiting for more. Notifications that came in during
// other queries were queued by libpq and are handed out here too.
std::vector<ServerNotification> ServerLink::TakeNotifications() {
  std::vector<ServerNotification> notifications;
  if (!conn_) return notifications;
  Pq().PQconsumeInput(conn_);
  while (PGnotify* notify = Pq().PQnotifies(conn_)) {
    notifications.push_back(
        {QString::fromUtf8(notify->relname), QString::fromUtf8(notify->extra), notify->be_pid});
    Pq().PQfreemem(notify);
  }
  return notifications;
}

// The new session knows neither the pending answer nor the prepared statements, so both are
// forgotten; otherwise RunPrepared would use names the server no longer has. A transaction that
// was open is gone as well.
bool ServerLink::Reset() {
  if (!conn_) return false;
  sent_ = 0;
  Pq().PQreset(conn_);
  prepared_.clear();
  if (!Connected()) return false;
  Prepare();
  for (const QString& channel : channels_)
    Pq().PQclear(
        Pq().PQexec(conn_, (QStringLiteral("LISTEN ") + ServerQuoted(channel)).toUtf8().constData()));
  return Connected();
}

ServerTransaction::ServerTransaction(ServerLink& link, const QString& mode)
    : link_(link), begin_(link.Begin(mode)), open_(begin_.Ok()) {}

// A BEGIN that failed left `open_` false, so there is nothing to undo.
ServerTransaction::~ServerTransaction() {
  if (open_) link_.Rollback();
}

// The flag is cleared before the attempt, so the destructor sends no ROLLBACK after a commit, even
// one that failed.
ServerResult ServerTransaction::Commit() {
  open_ = false;
  return link_.Commit();
}

// A quote inside the name is doubled: A"B becomes "A""B". The server then takes the name exactly
// as written, with its case and spaces.
QString ServerQuoted(const QString& name) {
  QString quoted = name;
  quoted.replace('"', QStringLiteral("\"\""));
  return '"' + quoted + '"';
}
