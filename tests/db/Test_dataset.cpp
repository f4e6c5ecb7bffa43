// Dataset operations on real table files: the current row, the row being entered, writing
// texts into fields, errors, snapshots, paging and notifications.
#include "Fixture.h"
#include "platform/db/Conversions.h"
#include "platform/db/StoreFields.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "store/Layout.h"

#include <QCryptographicHash>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace {

// Item numbers of the stored rows, in store order.
QStringList Stored(const Fixture& store) {
  // An item without a number is listed as the text NULL instead of vanishing. A failing statement
  // does not throw: Sql returns a single SQL ERROR row, which then shows up in the failed
  // comparison.
  return store.Sql("SELECT coalesce(BROJPOSILJKE, 'NULL') FROM PISMA ORDER BY rowid");
}

// The text is only held in the current row; it is converted and stored when the row is written, so
// a bad number raises nothing here. The data set must be in edit or insert state, or the call
// throws.
void Set(TDataSet& dataSet, const QString& field, const QString& text) {
  dataSet.FieldByName(field)->SetAsString(text);
}

// Reads the current row, including texts set but not yet written. On a closed table it gives an
// empty text, which the Close rows of operationTable rely on.
QString Get(TDataSet& dataSet, const QString& field) {
  return dataSet.FieldByName(field)->AsString();
}

} // namespace

// Drives TTable and TQuery through their public calls and checks each step from two sides: what
// the data set shows, and what raw SQL finds in the store behind its back. A test makes its
// Fixture first, which creates empty tables in a temporary folder and makes that folder current,
// so that plain names such as PISMA.DB lead there. The data sets are declared after it and are
// therefore destroyed before the folder goes. Rows put in with Item are read by the data set only
// when it opens or refreshes.
class Test_dataset : public QObject {
  Q_OBJECT

private slots:
  // The header's worked example: on A, B — Open, Insert, set + Insert, Insert, Delete.
  void insertFinishesOrDropsTheRowBeingEntered() {
    Fixture store;
    store.Item("A", "1-VV", QVariant());
    store.Item("B", "1-VV", QVariant());
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("A"));
    QCOMPARE(table.State(), TDataSetState::dsBrowse);
    table.Insert();
    QCOMPARE(table.State(), TDataSetState::dsInsert);
    // The row being entered is numbered after the stored ones, so with A and B in the store it is
    // row 3, although nothing has been written yet.
    QCOMPARE(table.RecNo(), 3);
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString());
    Set(table, "BROJPOSILJKE", "N");
    QVERIFY(table.Modified());
    QCOMPARE(Stored(store), (QStringList{"A", "B"}));
    table.Insert(); // writes N, starts M
    QCOMPARE(Stored(store), (QStringList{"A", "B", "N"}));
    QCOMPARE(table.RecNo(), 4);
    table.Insert(); // M unchanged: dropped
    QCOMPARE(Stored(store), (QStringList{"A", "B", "N"}));
    // The table was entering row 4 after A, B and N. Dropping that row returns to N, the row it
    // was started from, so the number goes back to 3.
    table.Delete(); // drops the row being entered; nothing is deleted
    QCOMPARE(table.State(), TDataSetState::dsBrowse);
    QCOMPARE(Stored(store), (QStringList{"A", "B", "N"}));
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("N"));
    QCOMPARE(table.RecNo(), 3);
    QCOMPARE(table.RecordCount(), 3);
  }

  // The operation table of DataSet_p.h, one row per cell: each operation in each state of the
  // current row, on rows A, B, C with B current. "Entering" is a row started from B, "changed"
  // when its number was set to N; "editing" is B with its number changed to B2. Current is
  // RecNo:number shown.
  void operationTable_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("after");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("current");
    const int browse = int(TDataSetState::dsBrowse), insert = int(TDataSetState::dsInsert),
              edit = int(TDataSetState::dsEdit), inactive = int(TDataSetState::dsInactive);
    // The possible contents of the store after an operation: unchanged, N added, B deleted, and B
    // renamed to B2.
    const QStringList abc{"A", "B", "C"}, abcn{"A", "B", "C", "N"}, ac{"A", "C"}, ab2c{"A", "B2", "C"};
    // clang-format off
    QTest::newRow("browse, Insert")              << "browse"             << "Insert"  << insert   << abc  << "4:";
    QTest::newRow("browse, Edit")                << "browse"             << "Edit"    << edit     << abc  << "2:B";
    QTest::newRow("browse, Post")                << "browse"             << "Post"    << browse   << abc  << "2:B";
    // C moves up into the place of the deleted B, so the row number stays 2 while the item shown
    // changes.
    QTest::newRow("browse, Delete")              << "browse"             << "Delete"  << browse   << ac   << "2:C";
    QTest::newRow("browse, Next")                << "browse"             << "Next"    << browse   << abc  << "3:C";
    QTest::newRow("browse, Refresh")             << "browse"             << "Refresh" << browse   << abc  << "2:B";
    QTest::newRow("browse, Close")               << "browse"             << "Close"   << inactive << abc  << "0:";
    QTest::newRow("entering, Insert")            << "entering"           << "Insert"  << insert   << abc  << "4:";
    // Edit does not turn a row being entered into an edited one; the state stays dsInsert, so a
    // later Post still adds a row.
    QTest::newRow("entering, Edit")              << "entering"           << "Edit"    << insert   << abc  << "4:";
    // Nothing was set, so Post has nothing to store. The row is dropped and B, from which it was
    // started, is current again.
    QTest::newRow("entering, Post")              << "entering"           << "Post"    << browse   << abc  << "2:B";
    QTest::newRow("entering, Delete")            << "entering"           << "Delete"  << browse   << abc  << "2:B";
    // Two steps in one: the untouched row is dropped, which returns to B, and the move then goes
    // on from B to C.
    QTest::newRow("entering, Next")              << "entering"           << "Next"    << browse   << abc  << "3:C";
    QTest::newRow("entering, Refresh")           << "entering"           << "Refresh" << browse   << abc  << "2:B";
    QTest::newRow("entering, Close")             << "entering"           << "Close"   << inactive << abc  << "0:";
    // N is written first and becomes row 4, so the next row being entered is number 5. In the
    // unchanged case above it stays 4, because nothing was added.
    QTest::newRow("entering changed, Insert")    << "entering changed"   << "Insert"  << insert   << abcn << "5:";
    QTest::newRow("entering changed, Edit")      << "entering changed"   << "Edit"    << insert   << abc  << "4:N";
    QTest::newRow("entering changed, Post")      << "entering changed"   << "Post"    << browse   << abcn << "4:N";
    QTest::newRow("entering changed, Delete")    << "entering changed"   << "Delete"  << browse   << abc  << "2:B";
    // Writing N makes it the last stored row. Next then finds nothing after it, so N stays current
    // instead of C.
    QTest::newRow("entering changed, Next")      << "entering changed"   << "Next"    << browse   << abcn << "4:N";
    QTest::newRow("entering changed, Refresh")   << "entering changed"   << "Refresh" << browse   << abcn << "4:N";
    QTest::newRow("entering changed, Close")     << "entering changed"   << "Close"   << inactive << abc  << "0:";
    QTest::newRow("editing, Insert")             << "editing"            << "Insert"  << insert   << ab2c << "4:";
    // A second Edit neither writes nor drops the pending change: B2 is shown while the store still
    // holds B.
    QTest::newRow("editing, Edit")               << "editing"            << "Edit"    << edit     << abc  << "2:B2";
    QTest::newRow("editing, Post")               << "editing"            << "Post"    << browse   << ab2c << "2:B2";
    // Delete removes the stored row B and its pending change goes with it, so B2 is never written.
    QTest::newRow("editing, Delete")             << "editing"            << "Delete"  << browse   << ac   << "2:C";
    // Moving away writes the pending change first, and only then goes on to C.
    QTest::newRow("editing, Next")               << "editing"            << "Next"    << browse   << ab2c << "3:C";
    QTest::newRow("editing, Refresh")            << "editing"            << "Refresh" << browse   << ab2c << "2:B2";
    // Close is the one operation here that drops a change made to a stored row while leaving the
    // row itself in the store.
    QTest::newRow("editing, Close")              << "editing"            << "Close"   << inactive << abc  << "0:";
    // clang-format on
  }
  void operationTable() {
    QFETCH(QString, state);
    QFETCH(QString, operation);
    QFETCH(int, after);
    QFETCH(QStringList, stored);
    QFETCH(QString, current);
    Fixture store;
    for (const char* number : {"A", "B", "C"})
      store.Item(number, "1-VV", QVariant());
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    // Open makes A current; one step makes B current, with a neighbour on both sides, so that
    // moving forward, moving back and staying all give different results.
    table.Next();
    // The prefix covers both entering states; the changed one gets its number in the next step.
    if (state.startsWith("entering")) table.Insert();
    if (state == "entering changed") Set(table, "BROJPOSILJKE", "N");
    if (state == "editing") {
      table.Edit();
      Set(table, "BROJPOSILJKE", "B2");
    }
    // The operations are looked up by the name in the table row. An unknown name makes at() throw,
    // so a misspelt row fails instead of passing with nothing done.
    const std::map<QString, std::function<void()>> operations{
        {"Insert", [&] { table.Insert(); }}, {"Edit", [&] { table.Edit(); }},
        {"Post", [&] { table.Post(); }},     {"Delete", [&] { table.Delete(); }},
        {"Next", [&] { table.Next(); }},     {"Refresh", [&] { table.Refresh(); }},
        {"Close", [&] { table.Close(); }}};
    operations.at(operation)();
    QCOMPARE(int(table.State()), after);
    QCOMPARE(Stored(store), stored);
    QCOMPARE(QString::number(table.RecNo()) + ':' + Get(table, "BROJPOSILJKE"), current);
  }

  // Goes through Post in three situations: on an empty table, on a new row left untouched and on a
  // new row with a number. Only the last may store anything, and the table must be back in browse
  // state afterwards.
  void postWritesAndWithNoRowDoesNothing() {
    Fixture store;
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    table.Post();
    QCOMPARE(table.State(), TDataSetState::dsBrowse);
    table.Insert();
    table.Post(); // nothing was given: nothing is stored
    QCOMPARE(Stored(store), QStringList{});
    table.Insert();
    Set(table, "BROJPOSILJKE", "X");
    table.Post();
    QCOMPARE(Stored(store), QStringList{"X"});
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("X"));
    QCOMPARE(table.State(), TDataSetState::dsBrowse);
  }

  // Covers both kinds of unwritten work on one table: a new row N, then a changed number on A
  // after opening again. The single check at the end catches either, as N would show as a second
  // row and the change as another name.
  void closeDropsTheRowBeingEnteredAndAnUnwrittenChange() {
    Fixture store;
    store.Item("A", "1-VV", QVariant());
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    table.Insert();
    Set(table, "BROJPOSILJKE", "N");
    table.Close();
    table.Open();
    table.Edit();
    Set(table, "BROJPOSILJKE", "CHANGED");
    table.Close();
    QCOMPARE(Stored(store), QStringList{"A"});
  }

  void deleteOnAStoredRowAndOnAnEmptySet() {
    Fixture store;
    for (const char* number : {"A", "B", "C"})
      store.Item(number, "1-VV", QVariant());
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    table.Next();
    table.Delete(); // B: the following row C becomes current
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("C"));
    // No row follows C, so the cursor has to fall back to the one before it instead of pointing
    // past the end.
    table.Delete(); // C, the last: the new last row A becomes current
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("A"));
    table.Delete();
    QVERIFY(table.IsEmpty());
    QCOMPARE(Stored(store), QStringList{});
    // Unlike Post, which does nothing without a row, Delete on an empty set is an error.
    QCOMPARE(ErrorOf([&] { table.Delete(); }), QString("Cannot perform this operation on an empty dataset"));
  }

  void editOnAnEmptySetStartsANewRow() {
    Fixture store;
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.SetFilter("PRIMALAC <> ''");
    table.SetFiltered(true);
    table.Open();
    table.Edit();
    QCOMPARE(table.State(), TDataSetState::dsInsert);
    // Sending back on an empty view: the recipient is set to the empty text it already shows.
    Set(table, "PRIMALAC", "");
    // The recipient was blank and was set to blank, which does not count as a change. The row is
    // dropped, so working on an empty view leaves no blank item behind.
    table.Post();
    QCOMPARE(Stored(store), QStringList{});
  }

  void editWritesTheCurrentRowAndAFilterDropsIt() {
    Fixture store;
    store.Item("A", "1-VV", "PETROVIC");
    store.Item("B", "1-VV", "ILIC");
    store.Item("C", "1-VV", QVariant());
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    // C has NULL as its recipient and is left out, so the view starts with A and B.
    table.SetFilter("PRIMALAC <> ''");
    table.SetFiltered(true);
    table.Open();
    QCOMPARE(table.RecordCount(), 2);
    table.Edit();
    Set(table, "PRIMALAC", "");
    table.Post();
    // The empty text is stored as NULL, like the recipient C had from the start; coalesce makes
    // both visible.
    QCOMPARE(store.Sql("SELECT coalesce(PRIMALAC, 'NULL') FROM PISMA ORDER BY rowid"),
             (QStringList{"NULL", "ILIC", "NULL"}));
    // The written row no longer meets the filter, so Post also takes it out of the view and B, the
    // next one, becomes current.
    QCOMPARE(table.RecordCount(), 1);
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("B"));
  }

  void refreshKeepsTheCurrentRowAndShowsOthersWrites() {
    Fixture store;
    for (const char* number : {"A", "B", "C"})
      store.Item(number, "1-VV", "X");
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    table.Next();
    store.Item("D", "1-VV", "X"); // written by another object
    store.Sql("DELETE FROM PISMA WHERE BROJPOSILJKE = 'A'");
    // The store now holds B, C and D, but the view still counts A, B and C. The two counts are
    // equal by design of the data, so the later checks of the number and the last row are what
    // tell old from new.
    QCOMPARE(table.RecordCount(), 3); // shown as last read
    table.Refresh();
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("B"));
    // The row is kept by identity, not by number: B was row 2 and is row 1 now that A is gone.
    QCOMPARE(table.RecNo(), 1);
    QCOMPARE(table.RecordCount(), 3);
    table.Last();
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("D"));
  }

  // The counter window acts on the current row: a Refresh keeps it even when it is not the first.
  void refreshKeepsALaterCurrentRow() {
    Fixture store;
    for (const char* number : {"A", "B", "C"})
      store.Item(number, "1-VV", "X");
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    table.Last();
    table.Refresh();
    QCOMPARE(table.RecNo(), 3);
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("C"));
  }

  void locateFindsARowStoredThroughTheSameTable() {
    Fixture store;
    store.Item("A", "1-VV", "X");
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    table.Insert();
    Set(table, "BROJPOSILJKE", "N");
    table.Post();
    // Goes back to A first, so that finding N requires a real move from row 1 to row 2.
    table.First();
    QVERIFY(table.Locate("BROJPOSILJKE", "N"));
    QCOMPARE(table.RecNo(), 2);
  }

  void locateOnADateMatchesTheDateAsShown() {
    Fixture store;
    store.Item("A", "1-VV", "X", "2024-03-14");
    store.Item("B", "1-VV", "X", "2024-03-15");
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.SetFieldDefs(FieldDefsOf(PismaLayout()));
    table.Open();
    // The store holds 2024-03-15, but Locate is given the text a user sees. Building it with
    // DateToText keeps the test independent of the short date format.
    const QString shown = DateToText(QDate(2024, 3, 15));
    QVERIFY(table.Locate("DATUM", shown));
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("B"));
    QCOMPARE(Get(table, "DATUM"), shown);
  }

  void changingTheFilterOfAnOpenFilteredTableReadsItAgain() {
    Fixture store;
    store.Item("A", "1-VV", "X");
    store.Item("B", "1-VV", QVariant());
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.SetFilter("PRIMALAC <> ''");
    table.SetFiltered(true);
    table.Open();
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("A"));
    // In the desk's filters the empty text stands for a blank field: B, whose recipient is NULL,
    // matches, which plain SQL would not do. The view is read again at once, without a Refresh or
    // a new Open.
    table.SetFilter("PRIMALAC = ''");
    QVERIFY(table.Active());
    QCOMPARE(table.RecordCount(), 1);
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("B"));
  }

  void aParameterWrittenInTwoCasesTakesOneValue() {
    Fixture store;
    store.Item("A", "1-VV", QVariant(), QVariant(), 24680.0);
    store.Item("B", "2-CC", QVariant(), QVariant(), 24680.0);
    TQuery query("Query1");
    query.SQL()->Add("SELECT * FROM PISMA WHERE VRSTA = :vrsta AND VRSTA = :VRSTA");
    // Parameter names are matched without regard to case, so both spellings are one parameter, and
    // the single value set below must reach both places in the statement. If one place were left
    // without it, B would not be found.
    QCOMPARE(query.ParamCount(), 1);
    query.ParamByName("VRSTA")->SetAsString("2-CC");
    query.Open();
    QCOMPARE(query.RecordCount(), 1);
    QCOMPARE(Get(query, "BROJPOSILJKE"), QString("B"));
  }

  void refreshWritesAChangedRowFirst() {
    Fixture store;
    store.Item("A", "1-VV", "X");
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    table.Edit();
    Set(table, "PRIMALAC", "Y");
    // Refresh reads the rows again, which would lose the pending recipient if it were not written
    // first.
    table.Refresh();
    QCOMPARE(store.Sql("SELECT PRIMALAC FROM PISMA"), QStringList{"Y"});
  }

  void locate_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("recNo");
    // ILIC is in rows 2 and 3. The search starts from the first row, not from the current one, and
    // stops at the first match.
    QTest::newRow("first of two equal recipients") << "PRIMALAC"
                                                   << "ILIC" << true << 2;
    QTest::newRow("number found") << "BROJPOSILJKE"
                                  << "C" << true << 3;
    QTest::newRow("no match: current row unchanged") << "BROJPOSILJKE"
                                                     << "Z" << false << 4;
    // The stored number is RR123; a matching beginning is not enough.
    QTest::newRow("part of a number is no match") << "BROJPOSILJKE"
                                                  << "RR1" << false << 4;
    QTest::newRow("compared whole and case-sensitive") << "PRIMALAC"
                                                       << "ilic" << false << 4;
  }
  void locate() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, found);
    QFETCH(int, recNo);
    Fixture store;
    store.Item("A", "1-VV", "PETROVIC");
    store.Item("B", "1-VV", "ILIC");
    store.Item("C", "1-VV", "ILIC");
    store.Item("RR123", "1-VV", "MARKOVIC");
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    // Starting on row 4, which no searched value matches, makes a cursor left alone
    // distinguishable from one that moved to row 2 or 3.
    table.Last();
    QCOMPARE(table.Locate(field, value), found);
    QCOMPARE(table.RecNo(), recNo);
  }

  void unknownFieldAndParameter() {
    Fixture store;
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    QCOMPARE(ErrorOf([&] { table.FieldByName("PRIMAOC"); }), QString("Table1: Field 'PRIMAOC' not found"));
    QVERIFY(table.FieldByName("primalac")); // without regard to case
    TQuery query("Query1");
    query.SQL()->Add("SELECT * FROM PISMA");
    query.SQL()->Add("WHERE VRSTA =:VRSTA");
    QCOMPARE(query.ParamCount(), 1);
    // Both calls must return the same object, not two with equal contents, so that a value set by
    // name is the one seen by index.
    QCOMPARE(query.ParamByName("vrsta"), query.Params(0));
    QCOMPARE(ErrorOf([&] { query.ParamByName("DANAS"); }), QString("Parameter 'DANAS' not found"));
    TQuery wrong("Query2");
    // The field name is misspelt on purpose. The message must carry the name of the query as well
    // as the field, so that it can be traced to one data set.
    wrong.SQL()->Add("SELECT * FROM PISMA WHERE VRTSA = '1-VV'");
    QCOMPARE(ErrorOf([&] { wrong.Open(); }), QString("Query2: Field 'VRTSA' not found"));
  }

  void execSqlIsRefusedWhileOpen() {
    Fixture store;
    store.Item("A", "1-VV", QVariant());
    TQuery query("Query1");
    query.SQL()->Add("SELECT * FROM PISMA");
    query.Open();
    const QString open = ErrorOf([&] { query.ExecSQL(); });
    QCOMPARE(open, QString("Cannot perform this operation on an open dataset"));
    query.Close();
    // SQL() is a list of text pieces that together make the statement, so the old one must be
    // cleared before the new one is added.
    query.SQL()->Clear();
    query.SQL()->Add("DELETE FROM PISMA");
    query.ExecSQL();
    QCOMPARE(Stored(store), QStringList{});
  }

  void liveQueryDeletesAndEditsTheStoredItem() {
    Fixture store;
    store.Item("A", "1-VV", QVariant(), QVariant(), 24680.0);
    store.Item("B", "2-CC", QVariant(), QVariant(), 24680.0);
    store.Item("C", "1-VV", QVariant(), QVariant(), 24680.0);
    TQuery query("Query1");
    query.SQL()->Add("SELECT * FROM PISMA");
    // Both tests against the empty text ask whether a field is blank: no recipient, but some
    // PRPOSTA, even though the latter is a number field. A and C qualify; B is of the other kind.
    query.SQL()->Add("WHERE VRSTA =:VRSTA and PRIMALAC = '' AND PRPOSTA <> ''");
    query.Params(0)->SetAsString("1-VV");
    query.SetRequestLive(true);
    query.Open();
    query.Delete();
    QCOMPARE(Stored(store), (QStringList{"B", "C"}));
    // After A was deleted the current row is C, so the edit must reach C and leave B alone.
    query.Edit();
    Set(query, "PRPOSTA", "11000");
    query.Post();
    // Compared as a number, because the store may give the same value back as 11000.0.
    QCOMPARE(store.Sql("SELECT PRPOSTA FROM PISMA WHERE BROJPOSILJKE = 'C'").value(0).toDouble(), 11000.0);
    // Without SetRequestLive a query is for reading only, even over the same plain SELECT. Delete
    // must then fail and leave the store as it was.
    TQuery readOnly("Query2");
    readOnly.SQL()->Add("SELECT * FROM PISMA");
    readOnly.Open();
    QVERIFY(!readOnly.CanModify());
    QVERIFY(!ErrorOf([&] { readOnly.Delete(); }).isEmpty());
    QCOMPARE(Stored(store), (QStringList{"B", "C"}));
  }

  void textIntoFields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored"); // as the store gives it back
    QTest::addColumn<QString>("error");
    // A text that is too long is cut to the width of the field without an error: 31 characters go
    // in and 30 are stored.
    QTest::newRow("31 characters into a field of 30")
        << "PRIMALAC" << QString(31, 'P') << QString(30, 'P') << "";
    QTest::newRow("empty text is blank") << "VRSTAR"
                                         << ""
                                         << "NULL"
                                         << "";
    QTest::newRow("date in the short date format") << "DATUM"
                                                   << "5.3.2026"
                                                   << "2026-03-05"
                                                   << "";
    // Both stores would keep only what comes before a NUL, and say it was stored.
    QTest::newRow("a NUL inside a text")
        << "PRIMALAC" << QString::fromUtf16(u"A\0B", 3) << ""
        << "The text for field 'PRIMALAC' holds a NUL character, which cannot be stored";
    // The length of 4 is given so that the NUL becomes part of the string; without it fromUtf16
    // would stop there and the row would test plain RR1.
    QTest::newRow("a NUL at the end of a text")
        << "VRSTAR" << QString::fromUtf16(u"RR1\0", 4) << ""
        << "The text for field 'VRSTAR' holds a NUL character, which cannot be stored";
    QTest::newRow("invalid date") << "DATUM"
                                  << "31.02.2026"
                                  << ""
                                  << "'31.02.2026' is not a valid date";
    QTest::newRow("number") << "PRPOSTA"
                            << "24680"
                            << "24680.0"
                            << "";
    QTest::newRow("invalid number") << "VREDNOST"
                                    << "12a"
                                    << ""
                                    << "'12a' is not a valid floating point value for field 'VREDNOST'";
    QTest::newRow("amount with a decimal comma") << "VREDNOST"
                                                 << "7,25"
                                                 << "7.25"
                                                 << "";
    // With both separators present it is unclear which is the decimal one, so the amount is
    // refused rather than guessed.
    QTest::newRow("amount with two separators") << "OTKUPNINA"
                                                << "1.234,5"
                                                << ""
                                                << "'1.234,5' is not a valid floating point value for field "
                                                   "'OTKUPNINA'";
  }
  void textIntoFields() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(QString, error);
    Fixture store;
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.SetFieldDefs(FieldDefsOf(PismaLayout()));
    table.Open();
    table.Insert();
    Set(table, "BROJPOSILJKE", "N");
    Set(table, field, text);
    QCOMPARE(Get(table, field), text); // shows the text given until written
    // ErrorOf gives an empty text on success, so this one comparison serves both the rows that
    // must be stored and those that must fail.
    QCOMPARE(ErrorOf([&] { table.Post(); }), error);
    if (error.isEmpty()) {
      QCOMPARE(store.Sql(QStringLiteral("SELECT %1 FROM PISMA").arg(field)), QStringList{stored});
      return;
    }
    // A failed conversion leaves the row unwritten and still being entered.
    QCOMPARE(Stored(store), QStringList{});
    QCOMPARE(table.State(), TDataSetState::dsInsert);
    // Blanking the refused field is enough for the same row to be written, which shows that its
    // number N outlived the failed Post.
    Set(table, field, "");
    table.Post();
    QCOMPARE(Stored(store), QStringList{"N"});
  }

  void settingAFieldWhenNotEditing() {
    Fixture store;
    store.Item("A", "1-VV", QVariant());
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    QCOMPARE(ErrorOf([&] { Set(table, "VRSTA", "2-CC"); }), QString("Dataset not in edit or insert mode"));
  }

  void declaredFieldsRefuseAnotherTypeOrWidth() {
    Fixture store;
    // The table is made again with all its fields but a recipient of 40 characters instead of 30,
    // so that width is the one thing the declared fields can object to.
    store.Sql("DROP TABLE PISMA");
    store.Sql(
        "CREATE TABLE PISMA (BROJPOSILJKE VARCHAR(50), VRSTA VARCHAR(50), VRSTAR VARCHAR(30), DATUM DATE, "
        "PRPOSTA DOUBLE, PRIMALAC VARCHAR(40), VREDNOST DOUBLE, OTKUPNINA DOUBLE, ZADUZENJE DOUBLE, "
        "\"VAN VRECE\" VARCHAR(30), REDNIBROJ VARCHAR(30))");
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.SetFieldDefs(FieldDefsOf(PismaLayout()));
    QCOMPARE(ErrorOf([&] { table.Open(); }),
             QString("Table1: Field 'PRIMALAC' is VARCHAR(40) in PISMA.DB, expected VARCHAR(30)"));
    // The check belongs to Open: a table with an unsuitable field does not stay open. The second
    // table shows the other side, where the declared fields match and the opening succeeds.
    QVERIFY(!table.Active());
    TTable bags("Table2");
    bags.SetTableName("VRECE.DB");
    bags.SetFieldDefs(FieldDefsOf(VreceLayout()));
    bags.Open();
    QCOMPARE(bags.FieldCount(), 5);
  }

  void aMissingFileIsNamedAndNeverCreated() {
    FOLDER_ONLY("table files");
    Fixture store;
    // By default SQLite creates a file that does not exist, so the test looks for it again after
    // each of the two ways in, opening a table and running a statement.
    QFile::remove(store.Path("VRECE.DB"));
    TTable table("Table1");
    table.SetTableName("VRECE.DB");
    const QString error = ErrorOf([&] { table.Open(); });
    QVERIFY2(error.contains(store.Path("VRECE.DB")), qPrintable(error));
    QVERIFY(!QFile::exists(store.Path("VRECE.DB")));
    TQuery query("Query1");
    query.SQL()->Add("DELETE FROM VRECE");
    QVERIFY(ErrorOf([&] { query.ExecSQL(); }).contains("VRECE.DB"));
    QVERIFY(!QFile::exists(store.Path("VRECE.DB")));
  }

  // A file the desk refuses is only read: a zero-byte file is not made a database, a foreign
  // database is not switched to WAL, a foreign bag-count table is not emptied. The bag counts'
  // fields are required by name only, as no form declares them.
  void aRefusedFileKeepsItsBytes_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("setup"); // SQL run on a fresh rollback-journal file, or raw bytes
    QTest::addColumn<bool>("sql");
    QTest::addColumn<QString>("said"); // besides the file's name
    // clang-format off
    QTest::newRow("zero bytes")                  << "PISMA.DB" << QByteArray()                                               << false << "";
    QTest::newRow("no database")                 << "PISMA.DB" << QByteArray("PISMA\n1-VV\n")                               << false << "";
    QTest::newRow("a database of other tables")  << "PISMA.DB" << QByteArray("CREATE TABLE KNJIGE (NASLOV TEXT)")          << true  << "";
    QTest::newRow("a field of another width")    << "PISMA.DB" << QByteArray("CREATE TABLE PISMA (BROJPOSILJKE VARCHAR(13))") << true << "";
    QTest::newRow("a foreign bag-count table")   << "VRECE.DB" << QByteArray("CREATE TABLE VRECE (name TEXT, salary REAL); INSERT INTO VRECE VALUES ('A', 1)") << true << "Field 'VVRECE' not found";
    // clang-format on
    const QStringList fields{"VVRECE", "ZVRECE", "MALOZVRECE", "\"PE PAKETI\"", "\"PE VRECE\""};
    // Leaves out one of the five fields at a time. The table then has four, which is why four
    // values are inserted, and the error must name exactly the field left out.
    for (const QString& missing : fields) {
      QStringList others = fields;
      others.removeOne(missing);
      // The quotes are needed in the SQL because of the blank in the name, but the message shows
      // the name without them.
      const QString field = QString(missing).remove('"');
      QTest::addRow("bag counts without %s", qPrintable(field))
          << "VRECE.DB"
          << QStringLiteral("CREATE TABLE VRECE (%1); INSERT INTO VRECE VALUES (1, 2, 3, 4)")
                 .arg(others.join(", "))
                 .toUtf8()
          << true << QStringLiteral("Field '%1' not found").arg(field);
    }
  }
  void aRefusedFileKeepsItsBytes() {
    FOLDER_ONLY("table files");
    QFETCH(QString, file);
    QFETCH(QByteArray, setup);
    QFETCH(bool, sql);
    QFETCH(QString, said);
    Fixture store;
    const QString path = store.Path(file);
    QFile::remove(path);
    if (sql) {
      sqlite3* db = nullptr;
      QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
      QCOMPARE(sqlite3_exec(db, setup.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    } else {
      // The file object ends with this block, which closes it and writes out its buffer before the
      // first hash is taken. For the zero-byte case, opening alone creates the file.
      QFile raw(path);
      QVERIFY(raw.open(QIODevice::WriteOnly));
      raw.write(setup);
    }
    // A file that cannot be opened gives an empty result. That differs from any real hash, even
    // the one of an empty file, so a file that disappeared is noticed as well.
    const auto hash = [&] {
      QFile raw(path);
      return raw.open(QIODevice::ReadOnly)
                 ? QCryptographicHash::hash(raw.readAll(), QCryptographicHash::Sha256)
                 : QByteArray();
    };
    const QByteArray before = hash();
    // Opened as the forms open it: the items with their declared fields, the bag counts without.
    TTable table("Table1");
    table.SetTableName(file);
    if (file == "PISMA.DB") table.SetFieldDefs(FieldDefsOf(PismaLayout()));
    const QString opening = ErrorOf([&] { table.Open(); });
    // Rows that expect no particular wording have an empty text here, which any message contains;
    // for them only the file name is checked.
    QVERIFY2(opening.contains(file) && opening.contains(said), qPrintable(opening));
    // Deleted from as the end of day deletes.
    TQuery query("Query1");
    query.SQL()->Add(file == "PISMA.DB" ? "DELETE FROM PISMA WHERE PRIMALAC = ''" : "DELETE FROM VRECE");
    const QString deleting = ErrorOf([&] { query.ExecSQL(); });
    QVERIFY2(!deleting.isEmpty() && deleting.contains(said), qPrintable(deleting));
    QCOMPARE(hash(), before);
    // A database in WAL mode keeps its log beside it under this name.
    QVERIFY(!QFile::exists(path + "-wal"));
  }

  // Another process switching a rollback-journal file to WAL at the same moment holds its write
  // lock, and SQLite answers the desk's own switch with "database is locked" at once: the desk
  // tries again until the other is done.
  void theSwitchToWalWaitsForAnotherProcessWriting() {
    FOLDER_ONLY("a table file's log");
    Fixture store;
    QCOMPARE(store.Sql("PRAGMA journal_mode=DELETE"), QStringList{"delete"});
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(store.Path("PISMA.DB")).constData(), &other,
                             SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    // The other writer's commit waits for the desk's momentary reads, as a desk's would.
    sqlite3_busy_timeout(other, 5000);
    // IMMEDIATE takes the write lock at once instead of at the first write. It is held before the
    // thread starts and before the table opens, so Open is sure to meet it.
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Starts as an error, so that a commit that never ran cannot pass for a successful one.
    int committed = SQLITE_ERROR;
    std::thread done([other, &committed] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      committed = sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    // The error is kept and compared only after the join. A failing QCOMPARE would leave the
    // function with the thread still running, and destroying a joinable std::thread ends the whole
    // process.
    const QString error = ErrorOf([&] { table.Open(); });
    // After the join the commit is finished, so its result can be read without a race and the
    // connection closed without pulling it from under the thread.
    done.join();
    sqlite3_close(other);
    QCOMPARE(committed, SQLITE_OK);
    QCOMPARE(error, QString());
    QCOMPARE(store.Sql("PRAGMA journal_mode"), QStringList{"wal"});
  }

  // The bag counts' fields may have any type, and any case, and the table more fields.
  void bagCountFieldsOfAnyTypeAreAccepted() {
    FOLDER_ONLY("a table file made by another tool");
    Fixture store;
    store.Sql("DROP TABLE VRECE", {}, "VRECE.DB");
    // Mixes everything allowed: text, real and blob types, a field with no type, lower-case names
    // and one extra field. The first count is even stored as text, and it still has to show as 3.
    store.Sql("CREATE TABLE VRECE (vvrece TEXT, ZVRECE REAL, MALOZVRECE, \"pe paketi\" BLOB, "
              "\"PE VRECE\" NUMERIC, NAPOMENA TEXT)",
              {}, "VRECE.DB");
    store.Sql("INSERT INTO VRECE VALUES ('3', 1.5, 2, 4, 5, 'X')", {}, "VRECE.DB");
    TTable table("Table1");
    table.SetTableName("VRECE.DB");
    table.Open();
    QCOMPARE(Get(table, "VVRECE"), QString("3"));
    QCOMPARE(table.FieldCount(), 6);
  }

  // Names holding "%1" and the like are written, filtered and counted as themselves.
  void namesLikePlaceholdersStayThemselves() {
    FOLDER_ONLY("a table file of any name");
    Fixture store;
    sqlite3* db = nullptr;
    // QString::arg replaces %1 and %2 wherever they occur, also inside text inserted by an earlier
    // call. A statement built up that way would come out with a value or another name in place of
    // part of this one.
    QCOMPARE(sqlite3_open(QFile::encodeName(store.Path("X%1.DB")).constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE \"X%1\" (\"A%2\" VARCHAR(10), \"B%1\" VARCHAR(10))", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    TTable table("Table1");
    table.SetTableName("X%1.DB");
    // The field name needs its quotes, since a percent sign cannot be part of a bare SQL name.
    table.SetFilter("\"A%2\" <> ''");
    table.SetFiltered(true);
    table.Open();
    table.Insert();
    Set(table, "A%2", "a");
    Set(table, "B%1", "b");
    table.Post();
    QCOMPARE(table.RecordCount(), 1);
    // The new row passed the filter; changing its second field now runs an update, which again has
    // to carry the table name and both field names unharmed.
    table.Edit();
    Set(table, "B%1", "c");
    table.Post();
    QCOMPARE(store.Sql("SELECT \"A%2\" || \"B%1\" FROM \"X%1\"", {}, "X%1.DB"), QStringList{"ac"});
    table.Refresh();
    QCOMPARE(table.RecordCount(), 1);
    QVERIFY(table.Locate("B%1", "c"));
    // The old value must be gone from the view too, so that the match on c above cannot come from
    // a leftover row.
    QVERIFY(!table.Locate("B%1", "b"));
  }

  void bagCountsAreWholeNumbers() {
    Fixture store;
    TTable table("Table1");
    table.SetTableName("VRECE.DB");
    table.Open();
    table.Insert();
    Set(table, "PE PAKETI", "4");
    Set(table, "VVRECE", "x");
    // Insert writes the row being entered before it starts another, and that is where x is found
    // not to be a number. The row stays current with its other count, so correcting the one field
    // is enough for the next Insert to store 2 and 4 together.
    QCOMPARE(ErrorOf([&] { table.Insert(); }),
             QString("'x' is not a valid integer value for field 'VVRECE'"));
    Set(table, "VVRECE", "2");
    table.Insert();
    QCOMPARE(store.Sql("SELECT VVRECE || '/' || \"PE PAKETI\" FROM VRECE", {}, "VRECE.DB"),
             QStringList{"2/4"});
    // Leaves the new, untouched row, which is dropped, and goes to the stored one.
    table.First();
    QCOMPARE(Get(table, "PE PAKETI"), QString("4"));
  }

  // A stored number shows as FloatToText writes it on either store, whether the store's text of it
  // is shown as it stands or read as a number first; also run where the system writes a decimal
  // comma (tests/db/CMakeLists.txt).
  void numbersShowAsTheDeskWritesThem() {
    Fixture store;
    // The values lie on both sides of the limit in shownAsWritten: whole numbers of up to fifteen
    // digits on one, fractions, 1e15 and 1e20 on the other.
    const double numbers[] = {0, 7, -5, 1.5, 0.1, -12.25, 123456789012345, 1e15, 1e20};
    for (const double number : numbers)
      store.Sql("INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) VALUES ('N', '1-VV', ?)", {number});
    TQuery query("Query1");
    query.SQL()->Add("SELECT * FROM PISMA");
    query.Open();
    QStringList shown, expected;
    for (query.First(); !query.Eof(); query.Next())
      shown << Get(query, "PRPOSTA");
    for (const double number : numbers)
      expected << FloatToText(number);
    QCOMPARE(shown, expected);
  }

  // Rows are read a page at a time; a grid reads any row by number without moving the cursor.
  void pagesAndDisplayText() {
    Fixture store;
    // One recursive statement makes all the rows. Item i is in row i, so N24999 can be expected at
    // row 24999 without looking anything up.
    store.Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 25000) "
              "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) SELECT 'N' || i, '1-VV', i FROM n");
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    QCOMPARE(table.RecordCount(), 25000);
    const int number = table.FieldByName("BROJPOSILJKE")->Index();
    QCOMPARE(table.DisplayText(24999, number), QString("N24999"));
    QCOMPARE(table.DisplayText(1, number), QString("N1")); // evicted, read again by rowid
    QCOMPARE(table.DisplayText(1, table.FieldByName("PRPOSTA")->Index()), QString("1"));
    // DisplayText has just read both near the end and at the start, and the cursor must not have
    // followed.
    QCOMPARE(table.RecNo(), 1);
    int rows = 0;
    for (table.First(); !table.Eof(); table.Next())
      ++rows;
    QCOMPARE(rows, 25000);
    table.Insert();
    Set(table, "BROJPOSILJKE", "NEW");
    table.Post();
    // A row entered while the cursor stood at the end of a long view is numbered after all the
    // stored rows, and the row before it must still be reachable with Prior.
    QCOMPARE(table.RecNo(), 25001);
    table.Prior();
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("N25000"));
  }

  // A row written through the view shows what was written, wherever the view reached it from
  // (its first pages, a located row, the end), while its page is kept and once it was let go.
  void aWrittenRowShowsWhatWasWritten_data() {
    QTest::addColumn<QString>("reached"); // how the written row was reached
    QTest::addColumn<int>("recNo");
    QTest::newRow("first page") << "first" << 2;
    QTest::newRow("located") << "locate" << 12000;
    QTest::newRow("the end") << "last" << 45000;
  }
  void aWrittenRowShowsWhatWasWritten() {
    QFETCH(QString, reached);
    QFETCH(int, recNo);
    Fixture store;
    store.Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 45000) "
              "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) SELECT 'N' || i, '1-VV', i FROM n");
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    if (reached == "first") table.Next();
    if (reached == "locate") QVERIFY(table.Locate("BROJPOSILJKE", "N12000"));
    if (reached == "last") table.Last();
    table.Edit();
    Set(table, "PRIMALAC", "MARKOVIC");
    Set(table, "PRPOSTA", "11000");
    table.Post();
    const int recipient = table.FieldByName("PRIMALAC")->Index();
    const int office = table.FieldByName("PRPOSTA")->Index();
    // Also shows the row before the written one, which must keep its own values. For row 12000
    // that is a blank recipient and 11999.
    const auto shown = [&] {
      return QStringList{table.DisplayText(recNo, recipient), table.DisplayText(recNo, office),
                         table.DisplayText(recNo - 1, recipient), table.DisplayText(recNo - 1, office)};
    };
    const QStringList written{"MARKOVIC", "11000", "", QString::number(recNo - 1)};
    QCOMPARE(shown(), written);
    QCOMPARE(Get(table, "PRIMALAC"), QString("MARKOVIC"));
    int rows = 0;
    // Walks through the whole view to push the written row's page out of the cache, and counts on
    // the way that the write neither added nor lost a row.
    for (table.First(); !table.Eof(); table.Next())
      ++rows;
    QCOMPARE(rows, 45000);
    QCOMPARE(shown(), written); // the pages let go (more than the cache holds) read again
    // So far the row was read by number; making it current again checks the field's own way to the
    // value as well.
    table.SetRecNo(recNo);
    QCOMPARE(Get(table, "PRIMALAC"), QString("MARKOVIC"));
  }

  // Going through a view, the next page is asked for before it is reached: a row the desk
  // deletes meanwhile is not shown when that page is.
  void aRowDeletedBeforeItsPageIsReachedIsNotShown_data() {
    QTest::addColumn<int>("from"); // the row the reader is on when the row is deleted
    QTest::addColumn<QString>("deleted");
    // clang-format off
    QTest::newRow("on from the first row") << 2  << "N100"; // rows 41 to 240 asked for
    // N300 lies in the page that is asked for but not yet read, so deleting it tests a later page
    // than the row above does.
    QTest::newRow("past the first page")   << 41 << "N300"; // rows 41 to 240 read, 241 to 480 asked for
    // clang-format on
  }
  void aRowDeletedBeforeItsPageIsReachedIsNotShown() {
    QFETCH(int, from);
    QFETCH(QString, deleted);
    Fixture store;
    store.Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
              "INSERT INTO PISMA (BROJPOSILJKE, VRSTA) SELECT 'N' || i, '1-VV' FROM n");
    TQuery list("Query1");
    list.SQL()->Add("SELECT * FROM PISMA");
    list.Open();
    while (list.RecNo() < from)
      list.Next();
    TQuery deletion("Query2");
    deletion.SQL()->Add("DELETE FROM PISMA WHERE BROJPOSILJKE = '" + deleted + "'");
    // The deletion goes through another query, so the list is not told about it; what it shows
    // depends on when the page is really read.
    deletion.ExecSQL();
    QStringList shown;
    for (; !list.Eof(); list.Next())
      shown << Get(list, "BROJPOSILJKE");
    // From row 2 there are 999 rows to the end and one was deleted, which leaves 998, or 1000 - 2.
    QCOMPARE(shown.size(), 1000 - from); // the rows from there on but the one deleted
    QCOMPARE(shown.first(), QString("N%1").arg(from));
    QVERIFY(!shown.contains(deleted));
  }

  // Last and the rows near the end are read backwards from the end; walking back from there
  // meets the rows read from the start, with every row once and its number, whether the file's
  // kept counts give the length or it is counted.
  void theEndIsReadBackwards_data() {
    QTest::addColumn<QString>("where");
    // The same condition for plain SQL, where a blank recipient has to be asked for with IS NULL.
    // It gives the reference list without using the desk's own reading of the condition.
    QTest::addColumn<QString>("plain");
    QTest::newRow("every row") << ""
                               << "1 = 1";
    QTest::newRow("a kept count: one kind, outgoing") << "WHERE VRSTA = '1-VV' AND PRIMALAC = ''"
                                                      << "VRSTA = '1-VV' AND PRIMALAC IS NULL";
    QTest::newRow("counted: a sub-kind") << "WHERE VRSTAR = 'R'"
                                         << "VRSTAR = 'R'";
  }
  void theEndIsReadBackwards() {
    QFETCH(QString, where);
    QFETCH(QString, plain);
    Fixture store;
    // Even numbers are of kind 1-VV and every third one has sub-kind R, so the three rows of the
    // table give 3000, 1500 and 1000 items.
    store.Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
              "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, VRSTAR) SELECT 'N' || i, "
              "CASE i % 2 WHEN 0 THEN '1-VV' ELSE '2-CC' END, CASE WHEN i % 3 = 0 THEN 'R' END FROM n");
    const QStringList expected =
        store.Sql("SELECT BROJPOSILJKE FROM PISMA WHERE " + plain + " ORDER BY rowid");
    const int count = int(expected.size());
    TQuery query("Query1");
    query.SQL()->Add("SELECT * FROM PISMA " + where);
    query.SetRequestLive(true);
    query.Open();
    query.Last();
    QCOMPARE(query.RecNo(), count);
    QCOMPARE(Get(query, "BROJPOSILJKE"), expected.last());
    QVERIFY2(query.ReadRecordCount() < 100, "the rows before the end are not read");
    // Row numbers start at 1 and the list at 0: with 3000 rows this is row 2700, which is
    // expected[2699]. The limit on rows read must still hold although the target is 300 rows from
    // the end.
    query.SetRecNo(count - 300);
    QCOMPARE(Get(query, "BROJPOSILJKE"), expected[count - 301]);
    QVERIFY(query.ReadRecordCount() < 100);
    query.Last();
    QStringList walked;
    // Bof turns true only when Prior is tried on the first row, so that row is still taken into
    // the list before the loop ends.
    for (; !query.Bof(); query.Prior()) {
      QCOMPARE(query.RecNo(), count - int(walked.size()));
      walked.prepend(Get(query, "BROJPOSILJKE"));
    }
    QCOMPARE(walked, expected);
    // The last row deleted: the new last row is current; a row entered follows it.
    query.Close();
    // The walk above has read the view right to its start. Opening it again drops those rows, so
    // the deletion happens while only the end has been read.
    query.Open();
    query.Last();
    query.Delete();
    QCOMPARE(query.RecordCount(), count - 1);
    QCOMPARE(query.RecNo(), count - 1);
    QCOMPARE(Get(query, "BROJPOSILJKE"), expected[count - 2]);
    query.Prior();
    QCOMPARE(Get(query, "BROJPOSILJKE"), expected[count - 3]);
    query.Next();
    // The first Next returns to the last row. The second finds nothing, sets Eof and leaves the
    // last row current, not a blank one.
    query.Next();
    QVERIFY(query.Eof());
    QCOMPARE(Get(query, "BROJPOSILJKE"), expected[count - 2]);
  }

  // The rows read from the end join those read from the start once the two meet: with the
  // current row among the rows read from the end at that moment, it stays the same row.
  void theRowsFromTheEndJoinThoseFromTheStart() {
    Fixture store;
    store.Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
              "INSERT INTO PISMA (BROJPOSILJKE, VRSTA) SELECT 'N' || i, '1-VV' FROM n");
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    table.Last();
    // Read as a grid reads them, without moving: the rows between the two ends make them meet.
    const int number = table.FieldByName("BROJPOSILJKE")->Index();
    for (int recNo = 1; recNo <= 100; ++recNo)
      QCOMPARE(table.DisplayText(recNo, number), QStringLiteral("N%1").arg(recNo));
    // The cursor stood among the rows read from the end when they were joined to the others; its
    // number must still be 100 and not be counted from some other place.
    QCOMPARE(table.RecNo(), 100);
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("N100"));
    table.Prior();
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("N99"));
    QStringList walked;
    // Walks once through the joined rows: a row kept twice or lost at the seam would change the
    // count.
    for (table.First(); !table.Eof(); table.Next())
      walked << Get(table, "BROJPOSILJKE");
    QCOMPARE(walked.size(), 100);
    QCOMPARE(walked.last(), QString("N100"));
  }

  // A table object that only enters rows shows the rows it wrote after the rows it read.
  void enteringRowsKeepsStoreOrder() {
    Fixture store;
    for (int i = 0; i < 450; ++i)
      store.Item(QStringLiteral("S%1").arg(i), "1-VV", QVariant());
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    table.Insert();
    Set(table, "BROJPOSILJKE", "W1");
    // This Insert writes W1 before it starts the next row; the Post below writes W2.
    table.Insert();
    Set(table, "BROJPOSILJKE", "W2");
    table.Post();
    table.Prior();
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("W1"));
    table.Prior();
    // The stored items run from S0 to S449, so the last of them is row 450 and the two written
    // ones are rows 451 and 452.
    QCOMPARE(Get(table, "BROJPOSILJKE"), QString("S449"));
    QCOMPARE(table.RecordCount(), 452);
    QCOMPARE(table.DisplayText(452, 0), QString("W2"));
  }

  void dataSourceIsTold() {
    Fixture store;
    store.Item("A", "1-VV", QVariant());
    store.Item("B", "1-VV", QVariant());
    QList<TDataEvent> events; // outlives the source, which says when it goes
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    // Held by a pointer so that the test can destroy the source at a chosen moment and hear its
    // last event.
    auto source = std::make_unique<TDataSource>(&table);
    source->Subscribe([&](TDataEvent event) { events << event; });
    table.Open();
    // Opening may send several events, so only their presence is checked. The single steps below
    // are compared as whole lists, where an extra event would be a failure too.
    QVERIFY(events.contains(TDataEvent::DataSetChange));
    QVERIFY(events.contains(TDataEvent::StateChange));
    events.clear();
    table.Next();
    QCOMPARE(events, QList<TDataEvent>{TDataEvent::RecordChange});
    events.clear();
    table.Edit();
    // Edit changes the state but no value, so nothing tells the listeners to draw the row again;
    // setting a field below is the reverse case.
    QCOMPARE(events, QList<TDataEvent>{TDataEvent::StateChange});
    events.clear();
    Set(table, "VRSTA", "2-CC");
    QCOMPARE(events, QList<TDataEvent>{TDataEvent::RecordChange});
    events.clear();
    table.Close();
    QVERIFY(events.contains(TDataEvent::DataSetChange));
    QVERIFY(events.contains(TDataEvent::StateChange));
    events.clear();
    source.reset();
    QCOMPARE(events, QList<TDataEvent>{TDataEvent::Destroyed});
  }

  void changingSqlClosesAndTakesNewParameters() {
    Fixture store;
    TQuery query("Query1");
    query.SQL()->Add("SELECT * FROM PISMA WHERE VRSTA = :VRSTA");
    query.Params(0)->SetAsString("0");
    query.Open();
    // Changing the statement closes the query and takes its parameters with it, including the
    // value given to the old VRSTA.
    query.SQL()->Clear();
    QVERIFY(!query.Active());
    QCOMPARE(query.ParamCount(), 0);
    query.SQL()->Add("SELECT * FROM PISMA WHERE DATUM < :danas AND VRSTA = :v");
    QCOMPARE(query.ParamCount(), 2);
    // Parameters are numbered in the order in which they appear in the text, and they keep the
    // case they were written in.
    QCOMPARE(query.Params(1)->Name(), QString("v"));
    // Neither parameter has a value. Open refuses instead of running with blanks, and names the
    // first one missing.
    QCOMPARE(ErrorOf([&] { query.Open(); }), QString("No value for parameter 'danas'"));
  }
};

QTEST_GUILESS_MAIN(Test_dataset)
#include "Test_dataset.moc"
