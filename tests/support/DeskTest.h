#pragma once

// What the desk's widget tests share: a working folder with empty tables, the dialog and clock
// stand-ins, and a main that creates the application object before the tests run.

#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TApplication.h"
#include "support/TestStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <vector>

// Scripted answers for the boxes the desk shows, and a record of every box shown.
class ScriptedDialogs : public TDialogService {
public:
  struct Shown {
    QString kind; // "message", "dialog" or "error"
    QString title;
    QString text;
    // What a MessageDlg asked with.
    TMsgDlgType type = TMsgDlgType::mtCustom;
    TMsgDlgButtons buttons;
  };

  ScriptedDialogs() { SetDialogs(this); }
  ~ScriptedDialogs() override { SetDialogs(nullptr); }

  // Answers for the next MessageDlg calls, in order; without one a box is closed with mrNone.
  void Answer(TModalResult result) { answers.push_back(result); }
  QStringList Texts() const;
  QStringList Errors() const;

  void ShowMessage(const QString& text) override {
    shown.push_back({"message", {}, text, TMsgDlgType::mtCustom, {}});
  }
  TModalResult MessageDlg(const QString& text, TMsgDlgType, TMsgDlgButtons) override;
  void ShowError(const QString& title, const QString& text) override {
    shown.push_back({"error", title, text, TMsgDlgType::mtError, {}});
  }

  std::vector<Shown> shown;
  std::deque<TModalResult> answers;
};

// A clock standing still at a chosen moment.
class FixedClock : public TClock {
public:
  explicit FixedClock(QDateTime now) : now_(std::move(now)) { SetClock(this); }
  ~FixedClock() override { SetClock(nullptr); }
  QDateTime Now() const override { return now_; }
  void Set(QDateTime now) { now_ = std::move(now); }

private:
  QDateTime now_;
};

// A temporary working folder, entered for the object's life, with empty tables (in the folder,
// or in a schema on the test server, see TestStore.h) unless asked not.
class DeskFolder {
public:
  enum Tables { WithTables, WithoutTables };
  explicit DeskFolder(Tables tables = WithTables);
  ~DeskFolder();
  QString Path() const { return dir_.path(); }

private:
  QTemporaryDir dir_;
  QString previous_;
  std::unique_ptr<TestStore> store_;
};

// Runs raw SQL against a table of the test's store, for fixtures and checks.
void ExecRaw(const QString& file, const QString& sql);
// The rows of a query on a table file, each row its columns joined by '|' (NULL as "<null>").
QStringList QueryRaw(const QString& file, const QString& sql);
// Takes a table away from the test's store: the folder's table file, or the server's table.
void RemoveTable(const QString& file);
// A text as an SQL literal, the empty text as NULL.
QString SqlLiteral(const QString& text);
// The stored items in store order, as QueryRaw shows them.
inline QStringList
Items(const QString& columns = "BROJPOSILJKE, VRSTA, DATUM, PRPOSTA, PRIMALAC, \"VAN VRECE\"") {
  return QueryRaw("PISMA.DB", "SELECT " + columns + " FROM PISMA ORDER BY rowid");
}

#define POSTDESK_TEST_MAIN(TestClass)                                                                        \
  int main(int argc, char** argv) {                                                                          \
    TApplication application(argc, argv);                                                                    \
    TestClass test;                                                                                          \
    return QTest::qExec(&test, argc, argv);                                                                  \
  }
