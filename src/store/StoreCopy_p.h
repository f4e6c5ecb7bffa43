#pragma once

#include "Layout.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// The two ends of a copy (StoreCopy.h), one pair per kind of store. Internal to the store.

// One row, a value per field of the layout in its order: an invalid QVariant for NULL, else as
// the source holds it (a QString, double, qint64 or QByteArray); CanonicalValue turns it into
// the value the targets take: QString for a text or a yyyy-MM-dd date, double, qint64.
using CopyRow = std::vector<QVariant>;

class CopySource {
public:
  virtual ~CopySource() = default;
  // Checks that both tables can be read, with every field of their layouts; an empty text when
  // they can.
  virtual QString Check() = 0;
  // Starts reading the table of `layout` in the store's order, in a read transaction.
  virtual QString Start(const TableLayout& layout) = 0;
  // The next row; false at the end, or on a failure with `error` set.
  virtual bool Next(CopyRow& row, QString& error) = 0;
};

// Writes all or nothing: what was not finished is abandoned at destruction.
class CopyTarget {
public:
  virtual ~CopyTarget() = default;
  // True for a server, whose types are strict (widths, 32-bit integers).
  virtual bool Strict() const = 0;
  virtual QString StartTable(const TableLayout& layout) = 0;
  virtual QString Write(const CopyRow& row) = 0;
  virtual QString EndTable() = 0;
  // Makes the copy the target's tables.
  virtual QString Finish() = 0;
};

// Each gives null and sets `error` when the store cannot be opened or, for a target, refuses.
std::unique_ptr<CopySource> OpenFolderSource(const QString& dir, QString& error);
std::unique_ptr<CopySource> OpenServerSource(const QString& connection, QString& error);
std::unique_ptr<CopyTarget> OpenFolderTarget(const QString& dir, QString& error);
std::unique_ptr<CopyTarget> OpenServerTarget(const QString& connection, QString& error);
