/*
 * Lets one set of test SQL run on either kind of store: SQLite files in a folder or a schema on a
 * server. A TestStore creates the empty tables and makes itself the current store; Rows then sends
 * SQL straight to SQLite, or first through ServerForm, and brings values back as the same texts.
 * Failures in creating or querying a store are thrown as std::runtime_error. The last functions
 * start another desk as a separate process and report its failure as text instead.
 */
#include "TestStore.h"

#include "ServerSchema.h"

#include "store/CreateTables.h"
#include "store/Layout.h"
#include "store/ServerLink.h"
#include "store/ServerTables.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <sqlite3.h>
#include <stdexcept>

namespace {

TestStore* current = nullptr;

[[noreturn]] void Fail(const QString& what) {
  throw std::runtime_error(what.toStdString());
}

// The names the server keeps in double quotes, upper case.
bool QuotedOnServer(const QString& word) {
  if (word == "N") return true; // the kept counts' column
  for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()}) {
    if (word.compare(layout->name, Qt::CaseInsensitive) == 0) return true;
    for (const StoreField& field : layout->fields)
      if (word.compare(field.name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// An INSERT without a column list names the layout's fields: the server's tables hold the
// hidden row id as a column of their own.
QString WithColumnList(const QString& sql) {
  // Only an INSERT at the start of the text whose table name is followed directly by VALUES
  // matches; one with its own column list passes unchanged.
  static const QRegularExpression insert(QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\w+)\\s+VALUES\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = insert.match(sql);
  const TableLayout* layout = match.hasMatch() ? LayoutNamed(match.captured(1)) : nullptr;
  if (!layout) return sql;
  // The list goes in right after the table name: "INSERT INTO PISMA VALUES (" becomes "INSERT INTO
  // PISMA (", the quoted fields, then ") VALUES (".
  return QString(sql).insert(match.capturedEnd(1), " (" + QuotedFieldNames(*layout) + ")");
}

// SQL written for SQLite in the server's form: placeholders numbered, names quoted.
QString ServerForm(const QString& written) {
  // The column list is added before the scan, which copies its quoted names untouched.
  const QString sql = WithColumnList(written);
  QString out;
  int placeholder = 0;
  for (int i = 0; i < sql.size();) {
    const QChar c = sql[i];
    // Quoted stretches are copied whole, so a question mark or a field name inside a text stays as
    // it is. A doubled quote reads as two adjacent stretches: 'it''s' is copied as 'it' and then
    // 's', which gives the same text. An unclosed quote takes the rest.
    if (c == '\'' || c == '"') {
      const int end = sql.indexOf(c, i + 1);
      const int stop = end < 0 ? sql.size() : end + 1;
      out += sql.mid(i, stop - i);
      i = stop;
    } else if (c == '?') {
      // SQLite's bare marks are numbered in order of appearance, so "VALUES (?, ?)" becomes
      // "VALUES ($1, $2)" and the values keep their order.
      out += '$' + QString::number(++placeholder);
      ++i;
    } else if (c.isLetter() || c == '_') {
      int end = i;
      while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == '_'))
        ++end;
      const QString word = sql.mid(i, end - i);
      // The server folds unquoted names to lower case, so pisma must go out as "PISMA" to find its
      // table. DOUBLE alone is no type there and gains PRECISION unless that word already follows.
      if (QuotedOnServer(word))
        out += '"' + word.toUpper() + '"';
      else if (word == "DOUBLE" && !sql.mid(end).trimmed().startsWith("PRECISION"))
        out += "DOUBLE PRECISION";
      else
        out += word;
      i = end;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// A DOUBLE PRECISION value in the text SQLite gives a REAL: 15 significant digits, and a
// decimal point always ("24680.0", "1.0e+20"), so a check reads the same on both stores.
QString RealText(const QString& server) {
  bool number = false;
  const double value = server.toDouble(&number);
  // Text that is no number, and infinities or NaN, pass through as the server wrote them.
  if (!number || !std::isfinite(value)) return server;
  // The server may send more digits than SQLite shows: 0.30000000000000004 becomes 0.3 here.
  QString text = QString::asprintf("%.15g", value);
  if (!text.contains('.')) {
    const qsizetype exponent = text.indexOf('e');
    text.insert(exponent < 0 ? text.size() : exponent, QStringLiteral(".0"));
  }
  return text;
}

std::vector<QStringList> FolderRows(const QString& path, const QString& sql, const QVariantList& values) {
  sqlite3* db = nullptr;
  // Without the create flag a missing file is an error, not a new empty database.
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
      SQLITE_OK) {
    // A failed open can still leave a handle that has to be closed.
    sqlite3_close(db);
    Fail("cannot open " + path);
  }
  // A lock held by another connection is waited for up to two seconds before the statement fails.
  sqlite3_busy_timeout(db, 2000);
  std::vector<QStringList> rows;
  QString remaining = sql;
  // Statements one after another; the values go to the first.
  QByteArray text = remaining.toUtf8();
  // This points into the buffer of text, which must stay alive and unchanged until the loop ends.
  const char* next = text.constData();
  bool first = true;
  while (next && *next) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, next, -1, &stmt, &tail) != SQLITE_OK) {
      const QString message = QString::fromUtf8(sqlite3_errmsg(db));
      sqlite3_close(db);
      Fail(message);
    }
    // Advancing before the null check matters: trailing blanks or a comment prepare to no
    // statement, and the loop would otherwise never get past them.
    next = tail;
    if (!stmt) continue;
    if (first)
      for (int i = 0; i < values.size(); ++i) {
        // SQLite counts parameters from 1, the list from 0. Texts are bound with SQLITE_TRANSIENT
        // because the converted bytes die with the expression, before the statement runs.
        const QVariant& value = values[i];
        if (value.isNull())
          sqlite3_bind_null(stmt, i + 1);
        else if (value.typeId() == QMetaType::Double)
          sqlite3_bind_double(stmt, i + 1, value.toDouble());
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
          sqlite3_bind_int64(stmt, i + 1, value.toLongLong());
        else
          sqlite3_bind_text(stmt, i + 1, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
      }
    first = false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      QStringList columns;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        columns << (sqlite3_column_type(stmt, i) == SQLITE_NULL
                        ? QStringLiteral("<null>")
                        : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
      rows.push_back(columns);
    }
    // Finalized before any close, since sqlite3_close refuses a connection with live statements;
    // the step's error message is still there to read afterwards.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
      const QString message = QString::fromUtf8(sqlite3_errmsg(db));
      sqlite3_close(db);
      Fail(message);
    }
  }
  sqlite3_close(db);
  return rows;
}

} // namespace

bool TestStore::OnServer() {
  return qEnvironmentVariable("POSTDESK_TEST_STORE") == "server";
}

TestStore* CurrentTestStore() {
  return current;
}

TestStore::TestStore(const QString& folder) : folder_(folder) {
  if (!OnServer()) {
    const QString failure = CreateEmptyStore(folder);
    if (!failure.isEmpty()) Fail(failure);
    // Set only once the tables exist, so a store whose creation failed never becomes current.
    current = this;
    return;
  }
  if (!ServerSchema::Configured()) Fail("POSTDESK_TEST_SERVER names no test server");
  schema_ = std::make_unique<ServerSchema>();
  schema_->Admin().RunScript("SET client_min_messages TO warning");
  const QString failure = CreateServerTables(schema_->Admin());
  if (!failure.isEmpty()) Fail(failure);
  server_ = schema_->ConnectionString();
  // Code in this process that reads the variable, and child processes that inherit it, now reach
  // the test's schema.
  qputenv("POSTDESK_DATABASE", server_.toUtf8());
  current = this;
}

TestStore::~TestStore() {
  // A newer store may have taken over as current and must not be cleared by an older one going
  // away.
  if (current == this) current = nullptr;
  if (schema_) qunsetenv("POSTDESK_DATABASE");
}

std::vector<QStringList> TestStore::FileRows(const QString& path, const QString& sql,
                                             const QVariantList& values) {
  return FolderRows(path, sql, values);
}

std::vector<QStringList> TestStore::Rows(const QString& file, const QString& sql,
                                         const QVariantList& values) const {
  // The file name matters only for a folder store; on the server the SQL alone names the table.
  if (!schema_) return FolderRows(QDir(folder_).filePath(file), sql, values);
  const QString form = ServerForm(sql);
  ServerLink& link = schema_->Admin();
  // Without values the SQL runs as a script, which may hold several statements.
  const ServerResult result = values.isEmpty() ? link.RunScript(form) : link.Run(form, values);
  if (!result.Ok()) Fail(result.Error() + " in " + form);
  std::vector<QStringList> rows;
  // The server's type number for DOUBLE PRECISION. Only such columns go through RealText, so
  // digits in a text column keep their stored form.
  const unsigned float8 = 701;
  for (int row = 0; row < result.Rows(); ++row) {
    QStringList columns;
    for (int column = 0; column < result.Columns(); ++column)
      columns << (result.IsNull(row, column)            ? QStringLiteral("<null>")
                  : result.ColumnType(column) == float8 ? RealText(result.Text(row, column))
                                                        : result.Text(row, column));
    rows.push_back(columns);
  }
  return rows;
}

namespace {

// An empty result means success. With no server given, the child inherits this process's
// environment, including a POSTDESK_DATABASE set by a TestStore, and in either case its current
// folder.
QString RunOtherDesk(const QString& otherDesk, const QStringList& arguments, const QString& server) {
  QProcess desk;
  if (!server.isEmpty()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("POSTDESK_DATABASE", server);
    desk.setProcessEnvironment(environment);
  }
  desk.start(otherDesk, arguments);
  // A program that cannot be started ends up here too, not just one still running after 30
  // seconds.
  if (!desk.waitForFinished(30000)) return QStringLiteral("the other desk did not finish");
  if (desk.exitStatus() == QProcess::NormalExit && desk.exitCode() == 0) return {};
  const QString error = QString::fromLocal8Bit(desk.readAllStandardError()).trimmed();
  // A desk that failed silently still needs some text, as an empty one would read as success.
  return error.isEmpty() ? QStringLiteral("the other desk failed") : error;
}

} // namespace

QString RunAsOtherDesk(const QString& otherDesk, const QString& statement, const QString& server) {
  return RunOtherDesk(otherDesk, {statement}, server);
}

QString RegisterAsOtherDesk(const QString& otherDesk, const QString& number, const QString& kind) {
  return RunOtherDesk(otherDesk, {"--register", number, kind}, {});
}
