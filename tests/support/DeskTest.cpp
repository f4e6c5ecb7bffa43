#include "DeskTest.h"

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
  QDir::setCurrent(dir_.path());
}

DeskFolder::~DeskFolder() {
  QDir::setCurrent(previous_);
}

namespace {

const TestStore& Store() {
  const TestStore* store = CurrentTestStore();
  if (!store) throw std::runtime_error("no test store");
  return *store;
}

} // namespace

void ExecRaw(const QString& file, const QString& sql) {
  Store().Rows(file, sql);
}

QString SqlLiteral(const QString& text) {
  if (text.isEmpty()) return "NULL";
  return "'" + QString(text).replace("'", "''") + "'";
}

QStringList QueryRaw(const QString& file, const QString& sql) {
  QStringList rows;
  try {
    for (const QStringList& row : Store().Rows(file, sql))
      rows << row.join('|');
  } catch (const std::exception&) {
  }
  return rows;
}
