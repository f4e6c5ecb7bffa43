/*
 * Reads the item events from a folder's SQLite file or a PostgreSQL server and hands them to a
 * sink one at a time. EventStore::Open picks the class; that class's own Open connects, begins the
 * one transaction all later reads share and checks that the events table exists, so After and
 * OfItems rely on it having succeeded. Both classes select the same columns in EventField's order.
 * They pass views of memory they reuse or free, so a sink that keeps a value has to copy it.
 */
#include "EventStore.h"

#include "store/ItemEvents.h"
#include "store/ServerLink.h"
#include "store/StoreSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <sqlite3.h>

namespace {

// The fields in EventField's order, as both stores name them.
const char kColumns[] =
    "\"SEQ\", \"ITEM\", \"KIND\", \"EVENT\", \"CODE\", \"OFFICE\", \"STAMP\", \"COUNTER\", "
    "\"PREVIOUS ITEM\", \"PREVIOUS KIND\"";
// The table, quoted as both stores take it.
QString Table() {
  return ServerQuoted(ItemEventsName());
}

// The statement of the events of some item numbers, with a placeholder per number.
QString OfItemsSql(qsizetype numbers, const char* placeholder) {
  // Placeholders are numbered from 1, as "?1, ?2" or "$1, $2", because the list stands in the
  // statement twice: the numbering lets both places share one bound value per item number. An
  // event that matches on both columns still comes once.
  QStringList marks;
  for (qsizetype i = 1; i <= numbers; ++i)
    marks << QString::fromLatin1(placeholder) + QString::number(i);
  const QString list = marks.join(", ");
  return QStringLiteral(
             "SELECT %1 FROM %2 WHERE \"ITEM\" IN (%3) OR \"PREVIOUS ITEM\" IN (%3) ORDER BY \"SEQ\"")
      .arg(QLatin1String(kColumns), Table(), list);
}

// The folder's events: PISMA.DB, read in one read transaction. Opened for writing where the
// file allows it (the statements only read), so that closing it, the last connection, folds a
// log a killed desk left back into the file and removes it, as the desk does.
class FolderEvents final : public EventStore {
public:
  // Closing also ends the open transaction. sqlite3_close refuses a connection with unfinished
  // statements, so each method finalizes its own; on a null handle it does nothing.
  ~FolderEvents() override { sqlite3_close(db_); }

  QString Open(const QString& dir) {
    path_ = QDir(dir).filePath(PismaLayout().fileName);
    if (!QFileInfo(path_).isFile()) return QStringLiteral("%1 does not exist").arg(path_);
    if (sqlite3_open_v2(QFile::encodeName(path_).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
      return Failed();
    // Set before the first statement, so that a lock held by another process is waited for, up to
    // five seconds, instead of failing the read at once.
    sqlite3_busy_timeout(db_, 5000);
    // BEGIN alone takes no snapshot in SQLite: the query on sqlite_master below is the first read
    // and fixes it. The transaction is never committed, so the later reads see that same state
    // until the connection closes.
    if (sqlite3_exec(db_, "PRAGMA query_only = 1; BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
      return Failed();
    sqlite3_stmt* stmt = nullptr;
    const char check[] = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1";
    if (sqlite3_prepare_v2(db_, check, -1, &stmt, nullptr) != SQLITE_OK) return Failed();
    const QByteArray name = ItemEventsName().toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    // SQLITE_DONE means that the file was read and has no such table, which gets its own message;
    // a result that is neither this nor a row is a read error.
    if (rc == SQLITE_DONE)
      return QStringLiteral("%1 holds no table \"ITEM EVENTS\" (a desk of this version adds it)").arg(path_);
    return rc == SQLITE_ROW ? QString() : Failed();
  }

  QString After(qint64 after, const EventSink& each) override {
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE \"SEQ\" > ?1 ORDER BY \"SEQ\"")
                            .arg(QLatin1String(kColumns), Table());
    return Read(
        sql, [after](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 1, after); }, each);
  }

  QString OfItems(const QStringList& numbers, const EventSink& each) override {
    return Read(
        OfItemsSql(numbers.size(), "?"),
        [&numbers](sqlite3_stmt* stmt) {
          for (int i = 0; i < numbers.size(); ++i) {
            const QByteArray text = numbers[i].toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, as the array dies at the end of each
            // round, before the statement runs.
            sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
          }
        },
        each);
  }

private:
  QString Failed() const {
    return QStringLiteral("cannot read %1: %2").arg(path_, QString::fromUtf8(sqlite3_errmsg(db_)));
  }

  QString Read(const QString& sql, const std::function<void(sqlite3_stmt*)>& bind, const EventSink& each) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) return Failed();
    bind(stmt);
    EventView view;
    char digits[24];
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      view.seq = sqlite3_column_int64(stmt, 0);
      // The number is turned back into digits for the sink; the longest qint64 takes 20 characters
      // with its sign, so 24 are enough.
      const auto end = std::to_chars(digits, digits + sizeof digits, view.seq).ptr;
      view.values[0] = QByteArrayView(digits, end - digits);
      for (int i = 1; i < kEventFields; ++i) {
        // A NULL column gives a null pointer, hence the length 0. The text is asked for before its
        // byte count, so that the count is that of the UTF-8 form. The pointer holds only until
        // the next step.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        view.values[size_t(i)] = QByteArrayView(text, text ? sqlite3_column_bytes(stmt, i) : 0);
      }
      if (!each(view)) break;
    }
    // A sink that stopped the loop leaves rc at SQLITE_ROW, which is not a failure.
    const bool failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    const QString error = failed ? Failed() : QString();
    sqlite3_finalize(stmt);
    return error;
  }

  QString path_;
  sqlite3* db_ = nullptr;
};

// The server's events, read in one read-only transaction of repeatable read: its snapshot is
// taken by the first statement and kept to the end. The events after a SEQ come in pages of
// kPage, the next page asked for before the rows of this one are handed on.
class ServerEvents final : public EventStore {
public:
  explicit ServerEvents(const QString& connection) : link_(connection) {}

  QString Open() {
    if (!link_.Connected())
      return QStringLiteral("cannot connect to %1: %2").arg(link_.Name(), link_.Error());
    if (const ServerResult begun = link_.Begin("ISOLATION LEVEL REPEATABLE READ READ ONLY"); !begun.Ok())
      return Failed(begun);
    // to_regclass gives NULL for an unknown table instead of an error, which would abort the
    // transaction. It parses its text as an identifier, so the name goes in quoted; bare, it would
    // be folded to lower case.
    const ServerResult found = link_.Run(QStringLiteral("SELECT to_regclass($1) IS NOT NULL"), {Table()});
    if (!found.Ok()) return Failed(found);
    if (found.Text(0, 0) != QLatin1String("t"))
      return QStringLiteral("%1 holds no table \"ITEM EVENTS\" in the schema its search path names "
                            "(postdesk-init adds it)")
          .arg(link_.Name());
    return {};
  }

  // Each page starts after the last SEQ of the one before, and the shared snapshot makes them fit
  // together. With 45000 events the pages hold 20000, 20000 and 5000 rows, and the short one ends
  // the loop; with exactly 40000, a third, empty page does.
  QString After(qint64 after, const EventSink& each) override {
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE \"SEQ\" > $1 ORDER BY \"SEQ\" LIMIT %3")
                            .arg(QLatin1String(kColumns), Table())
                            .arg(kPage);
    ServerResult page = link_.RunPrepared(sql, {after});
    for (;;) {
      if (!page.Ok()) return Failed(page);
      const int rows = page.Rows();
      if (rows == 0) return {};
      const qint64 last = SeqOf(page, rows - 1);
      // Only a full page can have a successor, so only then is the next one requested, letting the
      // server work on it while the sink handles these rows. 0 stands for nothing sent.
      const quint64 next = rows == kPage ? link_.SendPrepared(sql, {last}) : 0;
      if (!Hand(page, each)) return {};
      if (rows < kPage) return {};
      // When the request sent ahead yields no result, the same page is asked for again from the
      // same `last`, so no row is skipped or repeated.
      std::optional<ServerResult> sent = next ? link_.TakeSent(next) : std::nullopt;
      page = sent ? std::move(*sent) : link_.RunPrepared(sql, {last});
    }
  }

  QString OfItems(const QStringList& numbers, const EventSink& each) override {
    QVariantList parameters;
    for (const QString& number : numbers)
      parameters << number;
    const ServerResult result = link_.Run(OfItemsSql(numbers.size(), "$"), parameters);
    if (!result.Ok()) return Failed(result);
    Hand(result, each);
    return {};
  }

private:
  static constexpr int kPage = 20000;

  static qint64 SeqOf(const ServerResult& result, int row) {
    const QByteArrayView text = result.Bytes(row, 0);
    qint64 seq = 0;
    std::from_chars(text.data(), text.data() + text.size(), seq);
    return seq;
  }

  // Returns false when the sink stopped, which After needs to end its paging; OfItems has nothing
  // left to read and ignores it.
  static bool Hand(const ServerResult& result, const EventSink& each) {
    EventView view;
    for (int row = 0; row < result.Rows(); ++row) {
      view.seq = SeqOf(result, row);
      for (int i = 0; i < kEventFields; ++i)
        view.values[size_t(i)] = result.Bytes(row, i);
      if (!each(view)) return false;
    }
    return true;
  }

  QString Failed(const ServerResult& result) const {
    return QStringLiteral("cannot read the events on %1: %2").arg(link_.Name(), result.Error());
  }

  ServerLink link_;
};

} // namespace

// When the class's Open returns a message, `events` is destroyed on return, which closes whatever
// had been opened, and the caller gets null with that message in `error`.
std::unique_ptr<EventStore> EventStore::Open(const QString& store, QString& error) {
  switch (KindNamed(store)) {
  case StoreKind::Folder: {
    auto events = std::make_unique<FolderEvents>();
    error = events->Open(store);
    return error.isEmpty() ? std::move(events) : nullptr;
  }
  case StoreKind::Server: {
    auto events = std::make_unique<ServerEvents>(store);
    error = events->Open();
    return error.isEmpty() ? std::move(events) : nullptr;
  }
  }
  return nullptr;
}
