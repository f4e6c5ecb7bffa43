#pragma once

// A working folder with empty tables (PISMA.DB and VRECE.DB, or a schema on the test server),
// made current for the test, and raw SQL access to put rows in exactly as stored (NULL, empty
// texts) and to read them back; and the error an action fails with.

#include "platform/db/EDatabaseError.h"
#include "support/TestStore.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>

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
  Fixture() : previous_(QDir::currentPath()), store_(dir_.path()) { QDir::setCurrent(dir_.path()); }
  ~Fixture() { QDir::setCurrent(previous_); }

  QString Path(const QString& file) const { return dir_.filePath(file); }
  const TestStore& Store() const { return store_; }

  // Runs one statement on a file's table with the values bound in order; returns the first
  // column of every result row as text ("NULL" for no value), or "SQL ERROR <message>".
  QStringList Sql(const QString& sql, const QVariantList& values = {},
                  const QString& file = "PISMA.DB") const {
    QStringList rows;
    try {
      for (const QStringList& row : store_.Rows(file, sql, values))
        rows << (row.value(0) == "<null>" ? QStringLiteral("NULL") : row.value(0));
    } catch (const std::exception& error) {
      rows << QStringLiteral("SQL ERROR %1").arg(error.what());
    }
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
  TestStore store_;
};
