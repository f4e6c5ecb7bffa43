#pragma once

#include "Layout.h"

#include <QString>

struct sqlite3;

// What a table file keeps beside its table about the table's history, in the table
// "<NAME> MARKS" of one row:
// - LASTROWID, the highest row id the table ever held, so that the desk gives a new row an id
//   above every id that was ever used: SQLite alone would give the next row the id of a deleted
//   last row, and a view still showing that row would take the new one for it. A trigger raises
//   it to every inserted row's id, whoever inserts, and moves a row that another tool inserted
//   under an id at or below it above it, so that no id ever names a second row.
// - DELETIONS, raised by the desk in the transaction of every statement that deleted rows, so
//   that every desk on the folder, in any process, knows that the rows it shows may be gone.

// "PISMA MARKS" (unquoted).
QString MarksName(const TableLayout& layout);
// The statements creating the marks and their trigger, LASTROWID taken from the rows there are.
QString CreateMarksSql(const TableLayout& layout);
// True when the file holds the marks and their trigger.
bool KeepsMarks(sqlite3* db, const TableLayout& layout);
// Gives an open table file that lacks them the marks, in one immediate transaction. Returns an
// empty text on success.
QString AddMissingMarks(sqlite3* db, const TableLayout& layout);
// The id of a new row, as an SQL expression: one above the mark and every row.
QString NextRowidSql(const TableLayout& layout);
// The statement raising DELETIONS, and the one reading it.
QString CountDeletionSql(const TableLayout& layout);
QString DeletionsSql(const TableLayout& layout);
