#include "DeskTest.h"

#include "store/CreateTables.h"

#include <sqlite3.h>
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
  if (tables == WithTables) {
    const QString failure = CreateEmptyStore(dir_.path());
    if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
  }
  QDir::setCurrent(dir_.path());
}

DeskFolder::~DeskFolder() {
  QDir::setCurrent(previous_);
}

namespace {

sqlite3* OpenRaw(const QString& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error(("cannot open " + file).toStdString());
  }
  sqlite3_busy_timeout(db, 2000);
  return db;
}

} // namespace

void ExecRaw(const QString& file, const QString& sql) {
  sqlite3* db = OpenRaw(file);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(message);
}

QString SqlLiteral(const QString& text) {
  if (text.isEmpty()) return "NULL";
  return "'" + QString(text).replace("'", "''") + "'";
}

QStringList QueryRaw(const QString& file, const QString& sql) {
  sqlite3* db = OpenRaw(file);
  sqlite3_stmt* statement = nullptr;
  QStringList rows;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      QStringList columns;
      for (int i = 0; i < sqlite3_column_count(statement); ++i)
        columns << (sqlite3_column_type(statement, i) == SQLITE_NULL
                        ? QStringLiteral("<null>")
                        : QString::fromUtf8(
                              reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
      rows << columns.join('|');
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}
