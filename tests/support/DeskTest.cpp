/*
 * Queues answers for the desk's boxes, gives a test its own folder and store, and carries raw SQL
 * to that store. DeskFolder makes a TestStore, which becomes the current one; ExecRaw and QueryRaw
 * find it there and fall back to a file in the working folder when there is none.
 */
#include "DeskTest.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

QStringList ScriptedDialogs::Texts() const {
  QStringList texts;
  for (const Shown& box : shown)
    texts << box.text;
  return texts;
}

QStringList ScriptedDialogs::Errors() const {
  QStringList texts;
  for (const Shown& box : shown)
    if (box.kind == "error") texts << box.text;
  return texts;
}

TModalResult ScriptedDialogs::MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  shown.push_back({"dialog", {}, text, type, buttons});
  if (answers.empty()) return TModalResult::mrNone;
  const TModalResult answer = answers.front();
  answers.pop_front();
  return answer;
}

DeskFolder::DeskFolder(Tables tables) : previous_(QDir::currentPath()) {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
  if (tables == WithTables) store_ = std::make_unique<TestStore>(dir_.path());
  // Entered last, because a constructor that throws runs no destructor and the process would stay
  // in the temporary folder.
  QDir::setCurrent(dir_.path());
}

DeskFolder::~DeskFolder() {
  QDir::setCurrent(previous_);
}

namespace {

// On the test's store, or on a table file of the working folder when the test made none.
std::vector<QStringList> RawRows(const QString& file, const QString& sql) {
  if (const TestStore* store = CurrentTestStore()) return store->Rows(file, sql);
  return TestStore::FileRows(file, sql);
}

} // namespace

void ExecRaw(const QString& file, const QString& sql) {
  RawRows(file, sql);
}

void RemoveTable(const QString& file) {
  if (!TestStore::OnServer()) {
    QFile::remove(file);
    return;
  }
  ExecRaw(file, "DROP TABLE " + QFileInfo(file).completeBaseName() + " CASCADE");
}

QString SqlLiteral(const QString& text) {
  if (text.isEmpty()) return "NULL";
  return "'" + QString(text).replace("'", "''") + "'";
}

QStringList QueryRaw(const QString& file, const QString& sql) {
  QStringList rows;
  // A failing query gives an empty list, just like one that finds no rows; ExecRaw lets the
  // exception out instead.
  try {
    for (const QStringList& row : RawRows(file, sql))
      rows << row.join('|');
  } catch (const std::exception&) {
  }
  return rows;
}
