#pragma once

#include "Compiler.h"

#include <QString>
#include <QVariant>
#include <memory>

// The statements of an SQL store, as the SQL row source (SqlRowSource.h) runs them: the text in
// the store's dialect with ?1, ?2, ... placeholders, every value bound.
class SqlLink {
public:
  class Query {
  public:
    virtual ~Query() = default;
    virtual void Bind(int index, const QVariant& value) = 0; // 1-based
    // Starts the statement now, where the store can, for its rows to be stepped later.
    virtual void Send() {}
    virtual bool Step() = 0; // true while there is a row
    // A column of the current row as stored: null, a whole number (qint64), a real number
    // (double) or a text; 0-based.
    virtual QVariant Stored(int column) const = 0;
    // Whether a column of the current row is null, without reading its value.
    virtual bool IsNull(int column) const = 0;
    // A column of the current row as the store writes it as text.
    virtual QString Text(int column) const = 0;
    // Where the store holds a statement's whole answer once it ran (a server's result), its rows
    // can be gone through again in any order after the first Step: how many (-1 where they
    // cannot), and a move to one of them, whose columns are then read as the current row's.
    virtual int KeptRows() const { return -1; }
    virtual void Seek(int /*row*/) {}
  };

  virtual ~SqlLink() = default;
  virtual SqlDialect Dialect() const = 0;
  virtual std::unique_ptr<Query> Prepare(const QString& sql) = 0;
  // A transaction that holds the rows it reads until it ends.
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // The open transaction's id, by which a commit that failed can be asked after: a commit's
  // answer may be lost after it landed. Empty where a failed commit never lands.
  virtual QString TransactionId() { return {}; }
  // Whether the transaction `id` committed. Fails when that cannot be known yet: the store is
  // out of reach, or the transaction still runs.
  virtual bool Committed(const QString& /*id*/) { return false; }
  // Whether the store keeps the counts of its rows (store/ItemCounts.h) for the table.
  virtual bool KeepsCounts() const = 0;
  // The id a new row of the table gets, as an SQL expression, where the desk gives it; empty
  // where the store does (an identity column). Either way ids only grow.
  virtual QString NextRowid() const = 0;
  // Whether a statement sent ahead (Query::Send) runs meanwhile: the store is on the other side
  // of a connection.
  virtual bool SendsAhead() const { return false; }
};
