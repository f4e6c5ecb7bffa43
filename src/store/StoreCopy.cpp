/*
 * Copies the two tables row by row from one store to another, whatever kind each of them is.
 * CopyStore opens and checks the source, then opens the target, and CopyTable passes each row
 * through CanonicalValue before the target writes it. The first error ends the run and is returned
 * as text; the target is then destroyed without Finish, which abandons what was written. Finish
 * therefore comes last, after both tables.
 */
#include "StoreCopy.h"

#include "ServerLink.h"
#include "StoreCopy_p.h"
#include "StoreSetting.h"

#include <QDate>
#include <cmath>
#include <limits>

namespace {

// Quotes a value for an error message, cut to keep it short: a text of 50 characters shows its
// first 40 and three dots.
QString Shown(const QVariant& value) {
  const QString text = value.toString();
  return '\'' + (text.size() > 40 ? text.left(40) + QStringLiteral("...") : text) + '\'';
}

// Turns a value as read into the value of its field's type; an error text when it holds none.
// A strict target also takes no text longer than its width and no integer beyond 32 bits.
QString CanonicalValue(const StoreField& field, bool strict, QVariant& value) {
  // NULL passes for a field of any type and stays NULL.
  if (!value.isValid()) return {};
  const int type = value.typeId();
  if (type == QMetaType::QByteArray) return QStringLiteral("holds binary data");
  switch (field.type) {
  case StoreType::Text:
    if (type == QMetaType::Double)
      value = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    else
      value = value.toString();
    if (value.toString().contains(QChar(0))) return QStringLiteral("holds a text with a NUL character");
    // size() counts UTF-16 units, the width counts characters. With a width of 50, 49 letters and
    // one emoji make 51 units but 50 characters, and pass. The cheap test comes first, so only
    // texts that exceed it are converted.
    if (strict && value.toString().size() > field.width && value.toString().toUcs4().size() > field.width)
      return QStringLiteral("holds a text longer than its %1 characters").arg(field.width);
    return {};
  case StoreType::Date: {
    const QString text = value.toString();
    // Qt's ISO parser also accepts a text that goes on after the date, such as 2024-05-01T10:00;
    // the length test refuses it. A good date stays the text it was.
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (type != QMetaType::QString || text.size() != 10 || !date.isValid())
      return QStringLiteral("holds %1, which is not a date").arg(Shown(value));
    return {};
  }
  case StoreType::Number: {
    double number = value.toDouble();
    bool ok = type == QMetaType::Double || type == QMetaType::LongLong;
    if (type == QMetaType::QString) {
      const QString text = value.toString();
      number = text.toDouble(&ok);
      if (text == QLatin1String("Infinity") || text == QLatin1String("-Infinity")) {
        number = text.startsWith('-') ? -std::numeric_limits<double>::infinity()
                                      : std::numeric_limits<double>::infinity();
        ok = true;
      }
    }
    if (!ok || std::isnan(number)) return QStringLiteral("holds %1, which is not a number").arg(Shown(value));
    value = number;
    return {};
  }
  case StoreType::Integer: {
    bool ok = type == QMetaType::LongLong;
    qint64 number = value.toLongLong();
    // 12.0 becomes 12, while 12.5 is refused. The bound lies below the largest qint64, about
    // 9.22e18, so the conversion cannot overflow; infinity fails it as well.
    if (type == QMetaType::Double)
      ok = std::trunc(value.toDouble()) == value.toDouble() && std::abs(value.toDouble()) < 9e18;
    if (type == QMetaType::QString) number = value.toString().toLongLong(&ok);
    if (!ok) return QStringLiteral("holds %1, which is not a whole number").arg(Shown(value));
    if (strict &&
        (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max()))
      return QStringLiteral("holds %1, beyond the range of INTEGER").arg(number);
    value = number;
    return {};
  }
  }
  return {};
}

QString CopyTable(CopySource& source, CopyTarget& target, const TableLayout& layout) {
  if (QString error = source.Start(layout); !error.isEmpty()) return error;
  if (QString error = target.StartTable(layout); !error.isEmpty()) return error;
  CopyRow row;
  QString error;
  // Next returns false both at the end and on a failure, so only the error tested after the loop
  // tells them apart; without that test a broken read would pass for a complete table. Rows are
  // numbered from 1 for the message.
  for (qint64 number = 1; source.Next(row, error); ++number) {
    for (size_t i = 0; i < layout.fields.size(); ++i)
      if (const QString wrong = CanonicalValue(layout.fields[i], target.Strict(), row[i]); !wrong.isEmpty())
        return QStringLiteral("%1, row %2: \"%3\" %4; nothing was copied")
            .arg(layout.name)
            .arg(number)
            .arg(layout.fields[i].name, wrong);
    if (error = target.Write(row); !error.isEmpty()) return error;
  }
  if (!error.isEmpty()) return error;
  return target.EndTable();
}

std::unique_ptr<CopySource> OpenSource(const QString& store, QString& error) {
  switch (KindNamed(store)) {
  case StoreKind::Folder:
    return OpenFolderSource(store, error);
  case StoreKind::Server:
    return OpenServerSource(store, error);
  }
  return nullptr;
}

std::unique_ptr<CopyTarget> OpenTarget(const QString& store, QString& error) {
  switch (KindNamed(store)) {
  case StoreKind::Folder:
    return OpenFolderTarget(store, error);
  case StoreKind::Server:
    return OpenServerTarget(store, error);
  }
  return nullptr;
}

} // namespace

// The source is checked before the target is opened, so an unreadable source is refused with the
// target untouched.
QString CopyStore(const QString& from, const QString& to) {
  QString error;
  const std::unique_ptr<CopySource> source = OpenSource(from, error);
  if (!source) return error;
  if (error = source->Check(); !error.isEmpty()) return error;
  const std::unique_ptr<CopyTarget> target = OpenTarget(to, error);
  if (!target) return error;
  for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()})
    if (error = CopyTable(*source, *target, *layout); !error.isEmpty()) return error;
  return target->Finish();
}
