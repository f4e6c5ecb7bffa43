#pragma once

#include <QString>
#include <QVariant>
#include <vector>

// The statement dialect that the forms store, parsed into a small tree:
//
//   statement  := SELECT '*' FROM table [WHERE condition]
//               | SELECT COUNT '(' field ')' AS name FROM table [WHERE condition]
//               | DELETE FROM table [WHERE condition]
//   condition  := comparison { AND comparison }
//   comparison := field ( '=' | '<>' | '<' | '>' | '<=' | '>=' ) value
//   field      := name | "quoted name" | table '.' ( name | "quoted name" )
//   value      := 'text' | "text" | number | ':' name
//   table      := name | name '.' extension | "file name"
//
// Keywords and names are case-insensitive; a double-quoted token is a field name only in the
// field position (left of the operator, or after "TABLE."), elsewhere it is a text constant.
// A table name without an extension names "<NAME>.DB". A filter expression is a condition alone.
// Anything else fails with EDatabaseError naming the offending token.

enum class CompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

struct Operand {
  enum class Kind { Text, Number, Param };
  Kind kind = Kind::Text;
  QString text;      // the text constant, or the parameter's name without the colon
  double number = 0; // a number constant
};

struct Comparison {
  QString field; // as written, without quotes or table qualifier
  CompareOp op = CompareOp::Equal;
  Operand value;
};

// Comparisons joined by AND; empty when there is no condition.
using Condition = std::vector<Comparison>;

enum class StatementKind { SelectAll, SelectCount, Delete };

struct Statement {
  StatementKind kind = StatementKind::SelectAll;
  QString fileName;   // "PISMA.DB"
  QString tableName;  // "PISMA": the file's stem, as written
  QString countField; // COUNT(field)
  QString countAlias; // AS name
  Condition where;
};

Statement ParseStatement(const QString& text);
// A filter expression; `tableName` is what a "TABLE." qualifier must name (any when empty).
Condition ParseCondition(const QString& text, const QString& tableName = {});

// Parameter names of a statement text, in order of first appearance, each once (matched without
// regard to case). Texts inside quotes are skipped. Never fails.
std::vector<QString> ParameterNames(const QString& text);
