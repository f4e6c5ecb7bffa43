#pragma once

#include "Compiler.h"

#include <QString>
#include <QVariant>
#include <memory>

// The statements of an SQL store, as the SQL row source (SqlRowSource.h) runs them: the text in
// the store's dialect with ?1, ?2, ... placeholders, every value bound. A driver is a link: where
// stores differ, it states the fact or fills the hook here, and the row source holds no code of
// its own for any one store. Every hook is pure, so a new driver is told of each one it lacks.
class SqlLink {
public:
  class Query {
  public:
    virtual ~Query() = default;
    virtual void Bind(int index, const QVariant& value) = 0; // 1-based
    // Starts the statement now, where the store can (SendsAhead), for its rows to be stepped later.
    virtual void Send() = 0;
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
    virtual int KeptRows() const = 0;
    virtual void Seek(int row) = 0;
  };

  virtual ~SqlLink() = default;
  // The dialect the compiler writes the store's statements in (Compiler.h).
  virtual SqlDialect Dialect() const = 0;
  virtual std::unique_ptr<Query> Prepare(const QString& sql) = 0;
  // A transaction that holds the rows it reads until it ends, where reading them with
  // RowLockClause does not already do it.
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // The open transaction's id, by which a commit that failed can be asked after: a commit's
  // answer may be lost after it landed. Empty where a failed commit never lands.
  virtual QString TransactionId() = 0;
  // Whether the transaction `id` committed. Fails when that cannot be known yet: the store is
  // out of reach, or the transaction still runs.
  virtual bool Committed(const QString& id) = 0;
  // Whether the store keeps the counts of its rows (store/ItemCounts.h) for the table.
  virtual bool KeepsCounts() const = 0;
  // The id a new row of the table gets, as an SQL expression, where the desk gives it; empty
  // where the store does (an identity column). Either way ids only grow.
  virtual QString NextRowid() const = 0;
  // Whether a statement sent ahead (Query::Send) runs meanwhile: the store is on the other side
  // of a connection.
  virtual bool SendsAhead() const = 0;
  // What a SELECT of one row ends with for the transaction to hold that row until it ends: empty
  // where the transaction already holds every row it reads.
  virtual QString RowLockClause() const = 0;
  // Whether counting every row of a table without a condition costs little at any size (the
  // store counts from its pages), so that a count of a wide range of row ids is best taken as
  // the whole table less the rows outside it.
  virtual bool CountsTablesCheaply() const = 0;
};
