#pragma once

#include "Statement.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

// The SQL a statement is compiled to: SQLite's, or PostgreSQL's for a server store. The two
// differ in their placeholders (?1 / $1) and in the blank rule's test of a stored empty text,
// which PostgreSQL makes on the field's text so that it holds for fields of every type.
enum class SqlDialect { Sqlite, Postgres };

// The statement tree compiled to SQL text. Every constant and parameter is a numbered
// placeholder (?1, ?2, ...) bound from `bindings`; nothing the clerk or a form wrote is spliced
// into the text. Names are upper-cased and double-quoted, and each text is put together from
// its pieces in one step, so a name holding "%1" stays that name.
//
// The blank rule is applied here: a comparison with the empty text tests for a blank field
// (no value, or a stored empty text), for text and number fields alike:
//   F = ''   ->  ("F" IS NULL OR "F" = '')        PostgreSQL: ("F" IS NULL OR "F"::text = '')
//   F <> ''  ->  ("F" IS NOT NULL AND "F" <> '')  PostgreSQL: ("F" IS NOT NULL AND "F"::text <> '')
// (and as the empty text is the smallest text: F <= '' is blank, F > '' has a value, F < '' is
// never true, F >= '' always). A parameter whose value is the empty text (named in
// `blankParams`, without regard to case) is compared as the empty text is, so
// VRSTA = :VRSTA with VRSTA set to "" finds the items stored with a blank kind.

struct Binding {
  enum class Kind {
    Constant,   // `value`
    Param,      // the statement parameter named `param`
    RowidAfter, // the cursor's page window: rows after this rowid ...
    RowidUpTo,  // ... and up to this one (the snapshot's last row),
    PageSize,   // ... at most this many
  };
  Kind kind = Kind::Constant;
  QVariant value;
  QString param;
  QString field; // the field the value is compared with (upper case), empty for the window
};

struct CompiledCondition {
  QString sql; // always true (Truth) when there is no condition
  std::vector<Binding> bindings;
};

// `firstIndex` is the number of the first placeholder.
CompiledCondition CompileCondition(const Condition& condition, int firstIndex = 1,
                                   const std::vector<QString>& blankParams = {},
                                   SqlDialect dialect = SqlDialect::Sqlite);

// SELECT * compiles to the cursor's page statement (rows of the snapshot after a rowid, in the
// store's order, one page at a time); SELECT COUNT to one row with one whole number; DELETE to
// a DELETE.
struct CompiledStatement {
  QString sql;
  std::vector<Binding> bindings;
  QString table;           // quoted upper-case table name
  CompiledCondition where; // the condition alone, with placeholders from ?1
};

// Rows a cursor reads at a time; the first page is smaller, enough for a grid's visible rows.
// Read on from the start, pages grow with the rows read so far up to kLongPageSize, so that a
// long view read whole (a list printing every row) takes few statements.
inline constexpr int kPageSize = 200;
inline constexpr int kFirstPageSize = 40;
inline constexpr int kLongPageSize = 2000;

CompiledStatement Compile(const Statement& statement, const std::vector<QString>& blankParams = {},
                          SqlDialect dialect = SqlDialect::Sqlite);

// The value of the statement parameter `name` (without regard to case) among `params`, or
// null when none has that name.
const QVariant* FindParam(const std::vector<std::pair<QString, QVariant>>& params, const QString& name);

// "PISMA" -> "\"PISMA\"".
QString QuoteName(const QString& name);
// The blank rule: a comparison of a (quoted) field with the empty text.
QString BlankTest(const QString& field, CompareOp op, SqlDialect dialect = SqlDialect::Sqlite);
// A condition that always (or never) holds: "1" / "0", or TRUE / FALSE for PostgreSQL.
QString Truth(SqlDialect dialect, bool value);
// The placeholder numbered `index` (1-based): "?3", or "$3" for PostgreSQL.
QString Placeholder(SqlDialect dialect, int index);
