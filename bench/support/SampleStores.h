#pragma once

#include <QString>
#include <vector>

// The store sizes given on a benchmark's command line, else its defaults; "--runs R" beside
// them is no size.
std::vector<int> SizesFrom(int argc, char** argv, std::vector<int> defaults);
// The R of "--runs R" on a benchmark's command line, else its default.
int RunsFrom(int argc, char** argv, int defaultRuns);

// Fills `dir` with `items` realistic items made by make-sample-store, `incomingPercent` of them
// incoming; false when that failed.
bool MakeSampleStore(const QString& dir, int items, int incomingPercent = 40);

// Empty tables in `dir`, with PISMA.DB holding `items` outgoing value letters ("1-VV", office
// 24680), numbered RR000000001RS upwards, then `packages` outgoing packages ("2-CC").
void FillValueLetters(const QString& dir, int items, int packages = 0);

struct sqlite3_stmt;
// Steps a prepared statement through its rows, reading every column as text, and resets it;
// the number of rows. What a raw SQLite baseline does with the rows a window shows.
int ReadAllRows(sqlite3_stmt* statement);
