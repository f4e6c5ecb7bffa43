#include "ServerStore.h"

#include "platform/db/EDatabaseError.h"
#include "platform/db/EventCause.h"
#include "platform/db/sql/SqlRowSource.h"
#include "store/ItemEvents.h"
#include "store/Layout.h"
#include "store/ServerArchive.h"
#include "store/ServerEvents.h"
#include "store/ServerLink.h"
#include "store/ServerTables.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <set>

namespace {

const QString kDeletionsChannel = QStringLiteral("postdesk deletions");

// How long a desk waits for a statement: as long as the folder's tables wait for a lock; for a
// lock a little less, so that the wait for another session's lock is told as such rather than
// as a slow statement. The connection string's options, or a setting of the role or the
// database, say otherwise. The limits as set, in milliseconds.
const QString kSessionLimits = QStringLiteral(
    "SELECT set_config(name, CASE name WHEN 'lock_timeout' THEN '4500ms' ELSE '5s' END, false) "
    "FROM pg_settings WHERE name IN ('lock_timeout', 'statement_timeout') AND source IN ('default', "
    "'configuration file'); "
    "SELECT (SELECT setting FROM pg_settings WHERE name = 'lock_timeout'), (SELECT setting FROM "
    "pg_settings WHERE name = 'statement_timeout')");

const QString kLiftDeskLimit = QStringLiteral(
    "SELECT set_config(name, '0', true) FROM pg_settings WHERE name = 'statement_timeout' AND source = "
    "'session'");

// A limit the server gives in milliseconds, as a box says it ("4.5 s").
QString Seconds(const QString& milliseconds) {
  return QStringLiteral("%1 s").arg(milliseconds.toDouble() / 1000);
}

} // namespace

// One connection to a server database, shared by the stores of its tables.
class ServerStore::Database {
public:
  explicit Database(const QString& connectionString) : link_(connectionString) {
    if (!link_.Connected())
      throw EDatabaseError(
          QStringLiteral("Cannot connect to the server %1: %2").arg(link_.Name(), link_.Error()));
    const ServerResult schema = link_.Run(QStringLiteral("SELECT current_schema()"));
    if (!schema.Ok()) throw EDatabaseError(QStringLiteral("%1: %2").arg(link_.Name(), schema.Error()));
    schema_ = schema.Text(0, 0);
    Prepare();
  }

  // The link, connected again first when it broke; within a transaction a broken link fails,
  // as what the transaction did is gone with it.
  ServerLink& Link() {
    if (!link_.Connected()) {
      if (transaction_ || !link_.Reset())
        throw EDatabaseError(
            QStringLiteral("The server %1 cannot be reached: %2").arg(link_.Name(), link_.Error()));
      Prepare();
      ++epoch_; // deletions may have gone unseen meanwhile
    }
    return link_;
  }
  // Fails with the server's message, naming the table, and the cause where the desk gave up
  // waiting; a broken link is made again next time.
  [[noreturn]] void Fail(const QString& table, const ServerResult& result) const {
    if (result.SqlState() == QLatin1String("55P03"))
      throw EDatabaseError(QStringLiteral("Table %1 is locked by another session; waited %2 for it (%3)")
                               .arg(table, lockTimeout_, result.Error()));
    if (result.SqlState() == QLatin1String("57014"))
      throw EDatabaseError(QStringLiteral("%1: the server did not finish within %2 (%3)")
                               .arg(table, statementTimeout_, result.Error()));
    throw EDatabaseError(QStringLiteral("%1: %2").arg(table, result.Error()));
  }

  // Changes whenever a statement of another desk deleted rows of `table`, or the link was made
  // again; bumped by this desk's own deletions too. Desks on other schemas of the database
  // (another office's tables) notify on the same channel, and are told apart by its payload.
  quint64 Deletions(const QString& table) {
    for (const ServerNotification& notification : link_.TakeNotifications())
      if (notification.channel == kDeletionsChannel && notification.senderPid != link_.BackendPid())
        ++deletions_[notification.payload];
    return epoch_ + deletions_[Payload(table)];
  }
  void Deleted(const QString& table) { ++deletions_[Payload(table)]; }
  // What a deletion in `table` is notified with: the schema and the table.
  QString Payload(const QString& table) const { return schema_ + '.' + table; }
  // The link as it is, for ending a transaction.
  ServerLink& Raw() { return link_; }
  // Whether a transaction is open, so that a broken link is not made again in its middle.
  void InTransaction(bool open) { transaction_ = open; }
  // The tables whose rows the end of day's open transaction deleted; null outside one.
  std::set<QString>* DayDeletions() { return day_ ? &*day_ : nullptr; }
  void Day(bool open) {
    if (open)
      day_.emplace();
    else
      day_.reset();
  }

  static std::shared_ptr<Database> Acquire(const QString& connectionString) {
    static std::map<QString, std::weak_ptr<Database>> registry;
    std::weak_ptr<Database>& slot = registry[connectionString];
    if (std::shared_ptr<Database> existing = slot.lock()) return existing;
    auto database = std::make_shared<Database>(connectionString);
    slot = database;
    return database;
  }

private:
  // The session's limits, and the word of other desks' deletions.
  void Prepare() {
    const ServerResult limits = link_.RunScript(kSessionLimits);
    if (!limits.Ok()) throw EDatabaseError(QStringLiteral("%1: %2").arg(link_.Name(), limits.Error()));
    lockTimeout_ = Seconds(limits.Text(0, 0));
    statementTimeout_ = Seconds(limits.Text(0, 1));
    const ServerResult listen = link_.Listen(kDeletionsChannel);
    if (!listen.Ok()) throw EDatabaseError(QStringLiteral("%1: %2").arg(link_.Name(), listen.Error()));
  }

  ServerLink link_;
  QString schema_;
  QString lockTimeout_, statementTimeout_; // as a box says them
  std::map<QString, quint64> deletions_;
  quint64 epoch_ = 0;
  bool transaction_ = false;
  std::optional<std::set<QString>> day_;
};

namespace {

std::map<std::pair<QString, QString>, std::weak_ptr<ServerStore>>& Registry() {
  static std::map<std::pair<QString, QString>, std::weak_ptr<ServerStore>> registry;
  return registry;
}

// A statement's result as the row source reads it: run at the first Step, then its rows.
class ServerQuery : public SqlLink::Query {
public:
  ServerQuery(ServerStore::Database& database, const QString& table, QString sql)
      : database_(database), table_(table), sql_(std::move(sql)) {}

  void Bind(int index, const QVariant& value) override {
    if (values_.size() < index) values_.resize(index);
    values_[index - 1] = value;
  }
  // Only on a working link: a broken one is made again by the statement that needs it.
  void Send() override {
    if (database_.Raw().Connected()) sent_ = database_.Raw().SendPrepared(sql_, values_);
  }
  bool Step() override {
    if (!ran_) {
      std::optional<ServerResult> sent = database_.Raw().TakeSent(sent_);
      result_ = sent ? std::move(*sent) : database_.Link().RunPrepared(sql_, values_);
      ran_ = true;
      if (!result_.Ok()) database_.Fail(table_, result_);
      rows_ = result_.Rows();
      for (int column = 0; column < result_.Columns(); ++column)
        types_.push_back(result_.ColumnType(column));
      texts_.resize(types_.size());
      CheckNumerics();
    }
    return ++row_ < rows_;
  }
  int KeptRows() const override { return rows_; }
  void Seek(int row) override { row_ = row; }
  QVariant Stored(int column) const override {
    if (result_.IsNull(row_, column)) return {};
    // Numbers are read from the server's text itself (C notation, as std::from_chars reads it):
    // a list reads thousands of them.
    const QByteArrayView text = result_.Bytes(row_, column);
    switch (types_[column]) {
    case 20: // int8
    case 21: // int2
    case 23: // int4
      return Parsed<qlonglong>(text, column, "'%1' is not a valid integer value for field '%2'");
    case 700:  // float4
    case 701:  // float8
    case 1700: // numeric
      return Parsed<double>(text, column, "'%1' is not a valid floating point value for field '%2'");
    default:
      return SharedText(column, text);
    }
  }
  bool IsNull(int column) const override { return result_.IsNull(row_, column); }
  QString Text(int column) const override { return result_.Text(row_, column); }

private:
  // Values are read as they are asked for, long after the statement ran: a numeric beyond a
  // double's range (a column changed under the desk) fails the statement that read it instead.
  void CheckNumerics() {
    for (int column = 0; column < int(types_.size()); ++column)
      if (types_[column] == 1700)
        for (row_ = 0; row_ < rows_; ++row_)
          Stored(column);
    row_ = -1;
  }
  // A number that does not read whole (a numeric beyond a double's range) is refused, never read as 0.
  template <typename Number> Number Parsed(QByteArrayView text, int column, const char* refusal) const {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
      throw EDatabaseError(
          QString::fromLatin1(refusal).arg(QString::fromUtf8(text), result_.ColumnName(column)));
    return number;
  }

  // Kinds, offices and dates repeat row after row: a text equal to the last one of its column
  // shares its characters, which the rows a view keeps then share too.
  QString SharedText(int column, QByteArrayView text) const {
    auto& [bytes, shared] = texts_[column];
    if (shared.isNull() || bytes.size() != text.size() ||
        std::memcmp(bytes.data(), text.data(), text.size()) != 0) {
      bytes = text;
      shared = QString::fromUtf8(text);
    }
    return shared;
  }

  ServerStore::Database& database_;
  const QString& table_;
  QString sql_;
  QVariantList values_;
  ServerResult result_;
  quint64 sent_ = 0;                                              // its ticket when sent ahead
  std::vector<unsigned> types_;                                   // of the result's columns
  mutable std::vector<std::pair<QByteArrayView, QString>> texts_; // each column's last text
  bool ran_ = false;
  int row_ = -1;
  int rows_ = 0;
};

// The declared type a server column shows as, in the folder's words: its type's name and,
// for text, its width.
QString DeclaredType(const QString& type, const QString& width) {
  if (type == "varchar" || type == "bpchar")
    return width.isEmpty() ? QStringLiteral("TEXT") : QStringLiteral("VARCHAR(%1)").arg(width);
  if (type == "float8" || type == "float4" || type == "numeric") return QStringLiteral("DOUBLE");
  if (type == "int4" || type == "int2" || type == "int8") return QStringLiteral("INTEGER");
  return type.toUpper();
}

} // namespace

std::shared_ptr<ServerStore> ServerStore::Acquire(const QString& connectionString, const QString& table) {
  std::weak_ptr<ServerStore>& slot = Registry()[{connectionString, table.toUpper()}];
  if (std::shared_ptr<ServerStore> existing = slot.lock()) return existing;
  std::shared_ptr<ServerStore> store(new ServerStore(Database::Acquire(connectionString), table.toUpper()));
  slot = store;
  return store;
}

ServerStore::ServerStore(std::shared_ptr<Database> database, QString table)
    : database_(std::move(database)), table_(std::move(table)) {}

ServerStore::~ServerStore() = default;

const std::vector<StoreColumn>& ServerStore::Columns(const QString& table) {
  const QString key = table.toUpper();
  auto it = columns_.find(key);
  if (it != columns_.end()) return it->second;
  ServerLink& link = database_->Link();
  // From the catalogue, which shows a table's columns to a role that may not read it, so that
  // such a role is told so by its first read rather than that the table is missing.
  const ServerResult result = link.RunPrepared(
      QStringLiteral("SELECT a.attname, t.typname, CASE WHEN t.typname IN ('varchar', 'bpchar') AND "
                     "a.atttypmod > 4 THEN a.atttypmod - 4 END FROM pg_attribute a JOIN pg_type t ON "
                     "t.oid = a.atttypid WHERE a.attrelid = to_regclass(quote_ident($1)) AND a.attnum > 0 "
                     "AND NOT a.attisdropped ORDER BY a.attnum"),
      {key});
  if (!result.Ok()) database_->Fail(key, result);
  std::vector<StoreColumn> columns;
  for (int row = 0; row < result.Rows(); ++row) {
    const QString name = result.Text(row, 0);
    columns.push_back({name, DeclaredType(result.Text(row, 1), result.Text(row, 2)), name == "rowid"});
  }
  if (columns.empty())
    throw EDatabaseError(QStringLiteral("Table '%1' not found on the server %2 (in the schemas of its search "
                                        "path that the role may use)")
                             .arg(key, link.Name()));
  return columns_.emplace(key, std::move(columns)).first->second;
}

// Once per store, as the folder's table files are: a table does not lose or gain its counts
// while desks work on it, and the check costs two round trips to the server.
void ServerStore::Accept() {
  if (accepted_) return;
  const TableLayout* layout = LayoutNamed(table_);
  keepsCounts_ = layout && ServerKeepsCounts(database_->Link(), *layout);
  accepted_ = true;
}

std::unique_ptr<RowSource> ServerStore::OpenRows(const RowQuery& query) {
  return std::make_unique<SqlRowSource>(*this, query);
}

std::unique_ptr<SqlLink::Query> ServerStore::Prepare(const QString& sql) {
  return std::make_unique<ServerQuery>(*database_, table_, sql);
}

void ServerStore::Begin() {
  const ServerResult result = database_->Link().Begin();
  if (!result.Ok()) database_->Fail(table_, result);
  database_->InTransaction(true);
  if (!EventCause::Current().isEmpty()) MarkCause();
}

// For the item events' trigger, in the open transaction alone (store/ServerEvents.h).
void ServerStore::MarkCause() {
  const ServerResult marked = database_->Raw().RunPrepared(QStringLiteral("SELECT set_config($1, $2, true)"),
                                                           {ServerEventSetting(), EventCause::Current()});
  if (!marked.Ok()) database_->Fail(table_, marked);
}

void ServerStore::Commit() {
  database_->InTransaction(false);
  const ServerResult result = database_->Raw().Commit();
  if (!result.Ok()) database_->Fail(table_, result);
}

// Best effort: a link that broke took its transaction with it.
void ServerStore::Rollback() {
  database_->InTransaction(false);
  ServerLink& link = database_->Raw();
  if (link.Connected() && link.InTransaction()) link.Rollback();
}

QString ServerStore::TransactionId() {
  const ServerResult result =
      database_->Link().RunPrepared(QStringLiteral("SELECT pg_current_xact_id()::text"));
  if (!result.Ok()) database_->Fail(table_, result);
  return result.Text(0, 0);
}

// The server keeps every recent transaction's outcome; one whose id it has not reached again
// since it restarted never wrote its commit.
bool ServerStore::Committed(const QString& id) {
  const ServerResult result =
      database_->Link().RunPrepared(QStringLiteral("SELECT pg_xact_status($1::text::xid8)"), {id});
  if (!result.Ok()) {
    if (result.SqlState() == QLatin1String("22023")) return false; // "transaction ID ... is in the future"
    database_->Fail(table_, result);
  }
  const QString status = result.Text(0, 0);
  if (status == QLatin1String("committed")) return true;
  if (status == QLatin1String("aborted")) return false;
  throw EDatabaseError(
      status.isNull()
          ? QStringLiteral("%1: the server no longer knows whether the earlier write was stored").arg(table_)
          : QStringLiteral(
                "%1: the earlier write is still being committed on the server; post again in a moment")
                .arg(table_));
}

int ServerStore::Delete(const Statement& statement, const std::vector<QString>& blankParams,
                        const std::vector<QVariant>& values) {
  const CompiledStatement compiled = Compile(statement, blankParams, SqlDialect::Postgres);
  ServerLink& link = database_->Link();
  if (std::set<QString>* day = database_->DayDeletions()) {
    // The day's statements share one transaction: each sets its own cause, none for none.
    MarkCause();
    const ServerResult result = link.RunPrepared(compiled.sql, QVariantList(values.begin(), values.end()));
    if (!result.Ok()) database_->Fail(table_, result);
    if (result.Affected() > 0) day->insert(table_);
    return int(result.Affected());
  }
  ServerTransaction transaction(link);
  if (!transaction.Started().Ok()) database_->Fail(table_, transaction.Started());
  if (!EventCause::Current().isEmpty()) MarkCause();
  const ServerResult result = link.RunPrepared(compiled.sql, QVariantList(values.begin(), values.end()));
  if (!result.Ok()) database_->Fail(table_, result);
  const int deleted = int(result.Affected());
  if (deleted > 0) {
    const ServerResult notify = link.Notify(kDeletionsChannel, database_->Payload(table_));
    if (!notify.Ok()) database_->Fail(table_, notify);
  }
  const ServerResult commit = transaction.Commit();
  if (!commit.Ok()) database_->Fail(table_, commit);
  if (deleted > 0) database_->Deleted(table_);
  return deleted;
}

quint64 ServerStore::Deletions() {
  return database_->Deletions(table_);
}

void ServerStore::CloseDay(int keep, int eventDays, const std::function<void()>& deletions) {
  Begin();
  database_->Day(true);
  std::set<QString> deleted;
  try {
    // The end of day copies and deletes the whole day under its progress window, longer than a
    // counter's statement may take at a large office: the desk's own limit is lifted for its
    // transaction alone (a limit the office set stays).
    if (const ServerResult lifted = database_->Raw().Run(kLiftDeskLimit); !lifted.Ok())
      database_->Fail(table_, lifted);
    if (const QString error = ArchiveServerDay(database_->Raw(), keep); !error.isEmpty())
      throw EDatabaseError(QStringLiteral("Cannot copy the day into the archive of the server %1: %2")
                               .arg(database_->Raw().Name(), error));
    if (ServerHasTable(database_->Raw(), ItemEventsName())) {
      const ServerResult pruned = database_->Raw().Run(ServerPruneEventsSql(), {eventDays});
      if (!pruned.Ok()) database_->Fail(table_, pruned);
    }
    deletions();
    deleted = *database_->DayDeletions();
    for (const QString& table : deleted) {
      const ServerResult notify = database_->Raw().Notify(kDeletionsChannel, database_->Payload(table));
      if (!notify.Ok()) database_->Fail(table, notify);
    }
  } catch (const EDatabaseError& error) {
    database_->Day(false);
    Rollback();
    QString message = error.Message();
    while (message.endsWith('.'))
      message.chop(1);
    throw EDatabaseError(message + QStringLiteral(". Nothing was deleted."));
  } catch (...) {
    database_->Day(false);
    Rollback();
    throw;
  }
  // A commit whose answer was lost may have closed the day: its message says only what happened.
  database_->Day(false);
  Commit();
  for (const QString& table : deleted)
    database_->Deleted(table);
}
