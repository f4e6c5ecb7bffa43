#pragma once

#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One shared SQLite connection per table file, found by its absolute path and kept while any
// dataset or statement holds it. Opening never creates a file; every connection turns on WAL,
// synchronous=FULL and a busy timeout. Internal to the database layer.
class Connection {
public:
  // `fileName` as a table object or statement names it ("PISMA.DB", "pisma.DB"), relative to
  // the working directory; matched without regard to case when no file has the exact name.
  // Fails with EDatabaseError naming the file when it does not exist or is no database.
  static std::shared_ptr<Connection> Acquire(const QString& fileName);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const QString& Path() const { return path_; }
  sqlite3* Handle() const { return db_; }
  // True when the file keeps the counts of its rows (store/ItemCounts.h), as seen at open.
  bool KeepsCounts() const { return keepsCounts_; }

  struct Column {
    QString name;
    QString declaredType; // as the table declares it, upper case: "VARCHAR(50)"
  };
  // The columns of a table in stored order; fails naming the file when it has no such table.
  const std::vector<Column>& Columns(const QString& table);

  // A prepared statement, reused across calls; reset when the handle goes.
  class Query {
  public:
    Query(Connection* connection, const QString& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void Bind(int index, const QVariant& value); // 1-based
    bool Step();                                 // true while there is a row
    int ColumnCount() const;
    bool IsNull(int column) const; // 0-based
    QString Text(int column) const;
    double Double(int column) const;
    qint64 Int64(int column) const;
    int Type(int column) const; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, ...

  private:
    Connection* connection_;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
    bool cached_ = false;
  };

  // Runs a statement without result rows.
  void Exec(const QString& sql);
  qint64 LastInsertRowid() const;
  int Changes() const;
  [[noreturn]] void Fail() const;

private:
  explicit Connection(QString path);
  QString path_;
  sqlite3* db_ = nullptr;
  bool keepsCounts_ = false;
  struct CachedStatement {
    sqlite3_stmt* stmt = nullptr;
    bool busy = false;
  };
  std::map<QString, CachedStatement> statements_;
  std::map<QString, std::vector<Column>> columns_;
};
