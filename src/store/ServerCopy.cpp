// The server's ends of a copy: both tables read in one repeatable-read transaction through a
// cursor, and written in one transaction with COPY.
#include "ServerLink.h"
#include "ServerTables.h"
#include "StoreCopy_p.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace {

QStringList QuotedFields(const TableLayout& layout) {
  QStringList fields;
  for (const StoreField& field : layout.fields)
    fields << ServerQuoted(field.name);
  return fields;
}

QString NoConnection(const ServerLink& link) {
  return QStringLiteral("cannot connect to %1: %2").arg(link.Name(), link.Error());
}

// A value in COPY's text format: \N for NULL, the text with backslash, tab and line ends escaped.
void AppendCopyValue(QByteArray& line, const QVariant& value) {
  // Only an invalid variant is NULL; an empty text is written as an empty field, which COPY's text
  // format keeps apart from \N.
  if (!value.isValid()) {
    line += "\\N";
    return;
  }
  if (value.typeId() == QMetaType::Double) {
    const double number = value.toDouble();
    // The shortest digits that read back as the same double are written, so 0.1 stays "0.1".
    // Infinities are spelled out in the words PostgreSQL reads.
    line += std::isinf(number) ? QByteArray(number < 0 ? "-Infinity" : "Infinity")
                               : QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    return;
  }
  // Going byte by byte is enough: in UTF-8 every byte of a multi-byte character is 0x80 or above,
  // so none can be mistaken for one of the four escaped here.
  for (const char c : value.toString().toUtf8()) {
    switch (c) {
    case '\\':
      line += "\\\\";
      break;
    case '\t':
      line += "\\t";
      break;
    case '\n':
      line += "\\n";
      break;
    case '\r':
      line += "\\r";
      break;
    default:
      line += c;
    }
  }
}

// Reads the tables one after the other: Open begins the transaction, then each Start declares a
// cursor for one table and Next hands out its rows from batches until it returns false.
class ServerSource final : public CopySource {
public:
  explicit ServerSource(const QString& connection) : link_(connection) {}

  QString Open() {
    if (!link_.Connected()) return NoConnection(link_);
    // Under repeatable read every query of the transaction sees the same snapshot, so the two
    // tables fit together even while others write.
    const ServerResult begun = link_.Begin(QStringLiteral("ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    return begun.Ok() ? QString() : begun.Error();
  }

  QString Check() override {
    const QString error = CheckServerTables(link_);
    return error.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(link_.Name(), error);
  }

  QString Start(const TableLayout& layout) override {
    // The cursor has the same name for each table, so the previous one must be closed before the
    // next DECLARE.
    if (cursorOpen_) link_.RunScript(QStringLiteral("CLOSE copied"));
    const ServerResult declared =
        link_.RunScript(QStringLiteral("DECLARE copied NO SCROLL CURSOR FOR SELECT %1 FROM %2 ORDER BY rowid")
                            .arg(QuotedFields(layout).join(", "), ServerQuoted(layout.name)));
    if (!declared.Ok()) return declared.Error();
    cursorOpen_ = true;
    // With the old batch dropped, `next_` (0) is not below Rows() (0), and the first Next fetches
    // from the new cursor.
    batch_ = ServerResult();
    next_ = 0;
    return {};
  }

  bool Next(CopyRow& row, QString& error) override {
    if (next_ >= batch_.Rows()) {
      batch_ = link_.RunScript(QStringLiteral("FETCH FORWARD 2000 FROM copied"));
      next_ = 0;
      // The end of the table and a failure both return false; only a failure sets `error`.
      if (!batch_.Ok()) {
        error = batch_.Error();
        return false;
      }
      if (batch_.Rows() == 0) return false;
    }
    // Every value starts as an invalid variant and NULLs stay so, which AppendCopyValue writes as
    // \N. The others are passed on as the server's text, whatever the column's type.
    row.assign(size_t(batch_.Columns()), QVariant());
    for (int i = 0; i < batch_.Columns(); ++i)
      if (!batch_.IsNull(next_, i)) row[size_t(i)] = batch_.Text(next_, i);
    ++next_;
    return true;
  }

private:
  ServerLink link_;
  ServerResult batch_;
  int next_ = 0;
  bool cursorOpen_ = false;
};

// Writes everything in one transaction. After Open, each table takes StartTable, a Write per row
// and EndTable; Finish commits. Rows collect in `buffer_` and go out in larger pieces.
class ServerTarget final : public CopyTarget {
public:
  explicit ServerTarget(const QString& connection) : link_(connection) {}
  ~ServerTarget() override {
    // A target dropped before Finish has committed leaves nothing behind, not even tables that
    // Open created.
    if (link_.InTransaction()) link_.Rollback();
  }

  // Begins the transaction: creates the tables when neither exists, else checks them and locks
  // them against writers until the end, and refuses them when they hold rows.
  QString Open() {
    if (!link_.Connected()) return NoConnection(link_);
    if (const ServerResult begun = link_.Begin(); !begun.Ok()) return begun.Error();
    const bool items = ServerHasTable(link_, PismaLayout().name),
               bags = ServerHasTable(link_, VreceLayout().name);
    // With only one of the two tables present nothing is created; the check below then decides.
    if (!items && !bags) return CreateServerTablesInTransaction(link_);
    if (QString error = CheckServerTables(link_); !error.isEmpty())
      return QStringLiteral("%1: %2").arg(link_.Name(), error);
    // This lock keeps writers out but lets readers in. It is taken before looking for rows, so
    // that none can be added between the look and the copy.
    const ServerResult locked =
        link_.RunScript(QStringLiteral("LOCK TABLE %1, %2 IN SHARE ROW EXCLUSIVE MODE")
                            .arg(ServerQuoted(PismaLayout().name), ServerQuoted(VreceLayout().name)));
    if (!locked.Ok()) return locked.Error();
    for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()}) {
      const ServerResult rows =
          link_.Run(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(ServerQuoted(layout->name)));
      if (!rows.Ok()) return rows.Error();
      // The server sends a boolean as the text "t" or "f".
      if (rows.Text(0, 0) == QLatin1String("t"))
        return QStringLiteral("table \"%1\" of %2 holds rows; nothing was copied")
            .arg(layout->name, link_.Name());
    }
    return {};
  }

  bool Strict() const override { return true; }

  QString StartTable(const TableLayout& layout) override {
    const ServerResult started =
        link_.StartCopyIn(QStringLiteral("COPY %1 (%2) FROM STDIN")
                              .arg(ServerQuoted(layout.name), QuotedFields(layout).join(", ")));
    return started.Ok() ? QString() : started.Error();
  }

  QString Write(const CopyRow& row) override {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) buffer_ += '\t';
      AppendCopyValue(buffer_, row[i]);
    }
    buffer_ += '\n';
    // Data is sent once 65536 bytes have gathered, so most calls only append to the buffer and
    // report no error.
    return buffer_.size() < 1 << 16 ? QString() : Flush();
  }

  QString EndTable() override {
    // The rows still in the buffer must go out before the copy is ended.
    if (QString error = Flush(); !error.isEmpty()) return error;
    const ServerResult copied = link_.EndCopyIn();
    return copied.Ok() ? QString() : copied.Error();
  }

  QString Finish() override {
    const ServerResult committed = link_.Commit();
    return committed.Ok() ? QString() : committed.Error();
  }

private:
  QString Flush() {
    // An empty buffer counts as sent, so an empty table or one that ended right on a flush sends
    // nothing more.
    const bool sent = buffer_.isEmpty() || link_.PutCopyData(buffer_);
    buffer_.clear();
    // PutCopyData tells only that it failed; ending the copy fetches the reason.
    return sent ? QString() : link_.EndCopyIn().Error();
  }

  ServerLink link_;
  QByteArray buffer_;
};

} // namespace

// Returns null and fills `error` when the connection or the transaction cannot be opened; on
// success `error` is empty.
std::unique_ptr<CopySource> OpenServerSource(const QString& connection, QString& error) {
  auto source = std::make_unique<ServerSource>(connection);
  if (error = source->Open(); !error.isEmpty()) return nullptr;
  return source;
}

std::unique_ptr<CopyTarget> OpenServerTarget(const QString& connection, QString& error) {
  auto target = std::make_unique<ServerTarget>(connection);
  if (error = target->Open(); !error.isEmpty()) return nullptr;
  return target;
}
