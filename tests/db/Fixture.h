#pragma once

// A working folder with empty PISMA.DB and VRECE.DB, made current for the test, and raw SQLite
// access to put rows in exactly as stored (NULL, empty texts) and to read them back; and the
// error an action fails with.

#include "platform/db/EDatabaseError.h"
#include "store/CreateTables.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <sqlite3.h>

// The message of the database error an action fails with; empty when it succeeds.
inline QString ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EDatabaseError& error) {
    return error.Message();
  }
  return {};
}

class Fixture {
public:
  Fixture() : previous_(QDir::currentPath()) {
    CreateEmptyStore(dir_.path());
    QDir::setCurrent(dir_.path());
  }
  ~Fixture() { QDir::setCurrent(previous_); }

  QString Path(const QString& file) const { return dir_.filePath(file); }

  // Runs one statement on a file with the values bound in order; returns the first column of
  // every result row as text ("NULL" for no value).
  QStringList Sql(const QString& sql, const QVariantList& values = {},
                  const QString& file = "PISMA.DB") const {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(Path(file)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* stmt = nullptr;
    QStringList rows;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
      rows << QStringLiteral("SQL ERROR %1").arg(sqlite3_errmsg(db));
      sqlite3_close(db);
      return rows;
    }
    for (int i = 0; i < values.size(); ++i) {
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
    while (sqlite3_step(stmt) == SQLITE_ROW)
      rows << (sqlite3_column_type(stmt, 0) == SQLITE_NULL
                   ? QStringLiteral("NULL")
                   : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
  }

  // One item; a null QVariant is stored as NULL, an empty QString as a stored empty text.
  void Item(const QVariant& number, const QVariant& kind, const QVariant& primalac,
            const QVariant& datum = QVariant(), const QVariant& prposta = QVariant(),
            const QVariant& vanVrece = QVariant()) const {
    Sql("INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRIMALAC, DATUM, PRPOSTA, \"VAN VRECE\") "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {number, kind, primalac, datum, prposta, vanVrece});
  }

  static QVariant Null() { return QVariant(); }
  static QString Iso(const QDate& date) { return date.toString(Qt::ISODate); }

private:
  QString previous_;
  QTemporaryDir dir_;
};
