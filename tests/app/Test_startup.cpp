#include "app/DataFolder.h"
#include "app/Desk.h"
#include "app/Unit1.h"
#include "delivery/Unit2.h"
#include "delivery/Unit4.h"
#include "delivery/Unit5.h"
#include "delivery/Unit7.h"
#include "dispatch/Unit11.h"
#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TQuery.h"
#include "platform/ui/Design.h"
#include "platform/ui/FileDialogFolder.h"
#include "platform/ui/SysUtils.h"
#include "reports/Unit10.h"
#include "reports/Unit12.h"
#include "reports/Unit13.h"
#include "reports/Unit8.h"
#include "reports/Unit9.h"
#include "store/Layout.h"
#include "store/ServerLink.h"
#include "store/ServerTables.h"
#include "support/DeskTest.h"
#include "support/ServerSchema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// The thirteen global references in creation order.
std::vector<std::pair<QString, const void*>> References() {
  return {{"NAVIGATOR", NAVIGATOR},
          {"DOSTAVAUNOS", DOSTAVAUNOS},
          {"KARTOVANJEUNOS", KARTOVANJEUNOS},
          {"PISMADOSTAVA", PISMADOSTAVA},
          {"KARTOVANJE", KARTOVANJE},
          {"ISPORUKA", ISPORUKA},
          {"ISPORUCNAKNJIGA", ISPORUCNAKNJIGA},
          {"OSTATAK", OSTATAK},
          {"KARTA", KARTA},
          {"POPIS", POPIS},
          {"VRECE", VRECE},
          {"SPISKOVI", SPISKOVI},
          {"KARTAOSTATKA", KARTAOSTATKA}};
}

// How many objects were created before creation stopped.
int CreatedCount() {
  int created = 0;
  for (const auto& [name, reference] : References()) {
    if (!reference) break;
    ++created;
  }
  return created;
}

void Walk(const QList<QAction*>& actions, int depth, QStringList& out) {
  for (QAction* action : actions) {
    out << QString("%1%2 %3").arg(QString(depth * 2, ' '), action->objectName(), action->text());
    if (action->menu()) Walk(action->menu()->actions(), depth + 1, out);
  }
}

// A store as another tool makes it: the desk's two tables with a few items, in a rollback
// journal, without the indexes and counts the desk adds to its files.
void MakeStoreElsewhere(const QDir& dir) {
  for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()}) {
    QStringList columns;
    for (const StoreField& field : layout->fields)
      columns << QuotedName(field.name) + ' ' + DeclaredType(field);
    QString sql = QStringLiteral("CREATE TABLE %1 (%2);").arg(layout->name, columns.join(", "));
    if (layout == &PismaLayout())
      sql += "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
             "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) SELECT 'RR' || i, '1-VV', 24680 FROM n;";
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(dir.filePath(layout->fileName)).constData(), &db);
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
}

bool AnyWindowVisible() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) return true;
  return false;
}

// What this process writes to standard error while the object lives.
class StandardErrorCapture {
public:
  StandardErrorCapture() {
    file_.open();
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(file_.handle(), STDERR_FILENO);
  }
  ~StandardErrorCapture() { Restore(); }
  QStringList Lines() {
    Restore();
    file_.seek(0);
    return QString::fromLocal8Bit(file_.readAll()).split('\n', Qt::SkipEmptyParts);
  }

private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  QTemporaryFile file_;
  int saved_ = -1;
};

// Replaces the folder's VRECE.DB with a file of another tool that has a VRECE table.
bool PutForeignBagCountTable() {
  QFile::remove("VRECE.DB");
  sqlite3* db = nullptr;
  const bool made =
      sqlite3_open("VRECE.DB", &db) == SQLITE_OK &&
      sqlite3_exec(db, "CREATE TABLE VRECE (name TEXT, salary REAL); INSERT INTO VRECE VALUES ('A', 1)",
                   nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return made;
}

// Dialogs that also note, when an error box is shown, what else is on the screen and how many of
// the desk's objects exist.
class DialogsSeeingTheScreen : public ScriptedDialogs {
public:
  void ShowError(const QString& title, const QString& text) override {
    windowsBesideTheBox.push_back(AnyWindowVisible());
    createdAtTheBox.push_back(CreatedCount());
    ScriptedDialogs::ShowError(title, text);
  }
  std::vector<bool> windowsBesideTheBox;
  std::vector<int> createdAtTheBox;
};

// The lines the desk wrote of its own.
QStringList DeskLines(const QStringList& lines) {
  QStringList desk;
  for (const QString& line : lines)
    if (line.startsWith("postdesk: ")) desk << line;
  return desk;
}

} // namespace

class TestStartup : public QObject {
  Q_OBJECT

private slots:
  // Started from the desktop menu the desk works in a hidden data folder, and its file dialogs
  // open in the user's documents folder; from a shell, in the working directory.
  void fileDialogsOpenInTheDocumentsFolderWhenStartedFromTheMenu_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("documents");
    QTest::newRow("from a shell") << QStringList{"postdesk"} << false;
    QTest::newRow("from the menu") << QStringList{"postdesk", "--user-data-folder"} << true;
  }
  void fileDialogsOpenInTheDocumentsFolderWhenStartedFromTheMenu() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, documents);
    DeskFolder folder; // the working directory comes back after the test
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (folder.Path() + "/data").toLocal8Bit());
    EnterDataFolder(arguments);
    const QString dialogs = FileDialogFolder();
    const QString working = QDir::currentPath();
    SetFileDialogFolder({});
    qputenv("XDG_DATA_HOME", dataHome);
    QCOMPARE(dialogs,
             documents ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : working);
  }

  void init() { dialogs = std::make_unique<ScriptedDialogs>(); }
  void cleanup() {
    Application->DestroyForms();
    QCoreApplication::processEvents();
    dialogs.reset();
  }

  void aMissingTableStopsCreationAtItsFirstOpen_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<int>("created");
    QTest::newRow("PISMA.DB, first opened by PISMADOSTAVA") << "PISMA.DB" << 3;
    QTest::newRow("VRECE.DB, first opened by VRECE") << "VRECE.DB" << 10;
  }
  void aMissingTableStopsCreationAtItsFirstOpen() {
    QFETCH(QString, missing);
    DeskFolder folder;
    QVERIFY(QFile::remove(missing));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, CreateDesk(*Application));
    QTEST(CreatedCount(), "created");
    QVERIFY(!QFile::exists(missing)); // opening never creates a file
  }

  void aFailedStartShowsApplicationErrorAndExitsWithOne() {
    ScriptedDialogs& dialogs = *this->dialogs;
    DeskFolder folder(DeskFolder::WithoutTables);
    QCOMPARE(StartDesk(*Application), 1);
    QCOMPARE(dialogs.shown.size(), size_t(1));
    QCOMPARE(dialogs.shown[0].kind, QString("error"));
    QCOMPARE(dialogs.shown[0].title, QString("Application Error"));
    QVERIFY2(dialogs.shown[0].text.startsWith("EDatabaseError: "), qPrintable(dialogs.shown[0].text));
    QVERIFY2(dialogs.shown[0].text.contains("PISMA.DB"), qPrintable(dialogs.shown[0].text));
    QVERIFY(!AnyWindowVisible());
    QCOMPARE(CreatedCount(), 0); // everything created was destroyed again
  }

  // The main window is shown while the other windows are created. A store that cannot serve stops
  // the start before it is; a failure found by a later window hides it before the box, which is
  // then alone on the screen either way.
  void aFailedStartShowsItsBoxAlone_data() {
    QTest::addColumn<bool>("foreignBagCounts"); // else no tables at all
    QTest::addColumn<int>("createdAtTheBox");
    QTest::newRow("no tables: found before any window") << false << 0;
    QTest::newRow("bag counts of another tool: refused by VRECE") << true << 10;
  }
  void aFailedStartShowsItsBoxAlone() {
    QFETCH(bool, foreignBagCounts);
    dialogs.reset();
    auto* seeing = new DialogsSeeingTheScreen;
    dialogs.reset(seeing);
    DeskFolder folder(foreignBagCounts ? DeskFolder::WithTables : DeskFolder::WithoutTables);
    if (foreignBagCounts) QVERIFY(PutForeignBagCountTable());
    QCOMPARE(StartDesk(*Application), 1);
    QCOMPARE(seeing->windowsBesideTheBox, std::vector<bool>{false});
    QTEST(seeing->createdAtTheBox.front(), "createdAtTheBox");
    QVERIFY(!AnyWindowVisible());
  }

  // A server store that cannot serve stops the start as a missing table does, with the reason and
  // never a secret given in the setting (a password, a client key's passphrase).
  void aServerThatCannotServeShowsApplicationError_data() {
    QTest::addColumn<QString>("setting"); // added to the test server's string; {} for no server
    QTest::addColumn<QString>("reason");
    // clang-format off
    QTest::newRow("an unreachable server") << "host=/no/such/socket/folder sslpassword='wrong-secret key'" << "Cannot connect to the server";
    QTest::newRow("a missing database")    << "dbname=postdesk_no_such_database"         << "postdesk_no_such_database";
    QTest::newRow("missing tables")        << "options='-c search_path=no_such_schema'" << "Table 'PISMA' not found";
    QTest::newRow("a wrong password")      << "user=postdesk_pw password=wrong-secret"   << "password authentication failed";
    // clang-format on
  }
  void aServerThatCannotServeShowsApplicationError() {
    SKIP_WITHOUT_TEST_SERVER();
    QFETCH(QString, setting);
    QFETCH(QString, reason);
    ScriptedDialogs& dialogs = *this->dialogs;
    DeskFolder folder(DeskFolder::WithoutTables);
    qputenv("POSTDESK_DATABASE", (qEnvironmentVariable("POSTDESK_TEST_SERVER") + ' ' + setting).toUtf8());
    const int code = StartDesk(*Application);
    qunsetenv("POSTDESK_DATABASE");
    QCOMPARE(code, 1);
    QCOMPARE(dialogs.shown.size(), size_t(1));
    QCOMPARE(dialogs.shown[0].title, QString("Application Error"));
    const QString text = dialogs.shown[0].text;
    QVERIFY2(text.startsWith("EDatabaseError: ") && text.contains(reason), qPrintable(text));
    QVERIFY2(!text.contains("wrong-secret"), qPrintable(text));
    QVERIFY2(!text.contains("postdesk-init"), qPrintable(text)); // no folder to be given tables
    QCOMPARE(CreatedCount(), 0);
    QVERIFY(!QFile::exists("PISMA.DB")); // the folder is not the store
  }

  // A setting that names no server (a folder path, a misspelt scheme) stops the start: the desk never
  // falls back to the working folder, and makes no tables there.
  void aSettingThatNamesNoServerStopsTheStart_data() {
    QTest::addColumn<QString>("setting");
    QTest::newRow("a folder path") << "/home/desk/data";
    QTest::newRow("a misspelt scheme") << "postgress://desk:wrong-secret@db/office";
  }
  void aSettingThatNamesNoServerStopsTheStart() {
    QFETCH(QString, setting);
    ScriptedDialogs& dialogs = *this->dialogs;
    DeskFolder folder(DeskFolder::WithTables);
    qputenv("POSTDESK_DATABASE", setting.toUtf8());
    const int code = StartDesk(*Application);
    qunsetenv("POSTDESK_DATABASE");
    QCOMPARE(code, 1);
    QCOMPARE(dialogs.shown.size(), size_t(1));
    const QString text = dialogs.shown[0].text;
    QVERIFY2(text.contains("POSTDESK_DATABASE names no server"), qPrintable(text));
    QVERIFY2(!text.contains("wrong-secret"), qPrintable(text));
    QCOMPARE(CreatedCount(), 0);
  }

  // A role the administrator gave no rights on the tables: the start stops with the server's
  // reason; a role that may only read them cannot close the day. Nothing changes either way.
  void aRoleWithoutRightsIsRefusedAndChangesNothing() {
    SKIP_WITHOUT_TEST_SERVER();
    ScriptedDialogs& dialogs = *this->dialogs;
    DeskFolder folder(DeskFolder::WithoutTables);
    ServerSchema office;
    QCOMPARE(CreateServerTables(office.Admin()), QString());
    QVERIFY(office.Admin().RunScript("INSERT INTO \"PISMA\" (\"BROJPOSILJKE\") VALUES ('RR1')").Ok());
    const QString clerk = office.Role("clerk");
    QVERIFY(office.Admin().RunScript("GRANT USAGE ON SCHEMA " + office.Name() + " TO " + clerk).Ok());
    qputenv("POSTDESK_DATABASE", office.ConnectionStringAs(clerk).toUtf8());
    QCOMPARE(StartDesk(*Application), 1);
    QCOMPARE(dialogs.shown.size(), size_t(1));
    QVERIFY2(dialogs.shown[0].text.contains("permission denied"), qPrintable(dialogs.shown[0].text));
    QCOMPARE(CreatedCount(), 0);
    const QString tables = "\"PISMA\", \"PISMA COUNTS\", \"VRECE\"";
    QVERIFY(office.Admin().RunScript("GRANT SELECT ON " + tables + " TO " + clerk).Ok());
    TQuery endOfDay("Query1");
    endOfDay.SQL()->Add("DELETE  FROM PISMA");
    QString error;
    try {
      endOfDay.ExecSQL();
    } catch (const EDatabaseError& refused) {
      error = refused.Message();
    }
    qunsetenv("POSTDESK_DATABASE");
    QVERIFY2(error.contains("permission denied"), qPrintable(error));
    const ServerResult items = office.Admin().Run("SELECT count(*) FROM \"PISMA\"");
    QCOMPARE(items.Text(0, 0), QString("1"));
  }

  // A bag-count file of another tool stops the start like a missing table, and keeps its bytes.
  void aForeignBagCountTableStopsTheStart() {
    DeskFolder folder;
    QVERIFY(PutForeignBagCountTable());
    const auto hash = [] {
      QFile file("VRECE.DB");
      return file.open(QIODevice::ReadOnly)
                 ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                 : QByteArray();
    };
    const QByteArray before = hash();
    QCOMPARE(StartDesk(*Application), 1);
    QCOMPARE(dialogs->shown.size(), size_t(1));
    QCOMPARE(dialogs->shown[0].title, QString("Application Error"));
    const QString text = dialogs->shown[0].text;
    QVERIFY2(text.startsWith("EDatabaseError: ") && text.contains("VRECE.DB") && text.contains("'VVRECE'"),
             qPrintable(text));
    QCOMPARE(CreatedCount(), 0);
    QCOMPARE(hash(), before);
    QVERIFY(!QFile::exists("VRECE.DB-wal"));
  }

  // Two desks started at the same moment on a store made by another tool both switch it to WAL
  // and upgrade it; each waits for the other instead of failing with "database is locked".
  void twoDesksStartedTogetherOnAStoreMadeElsewhereBothStart() {
    QTemporaryDir made;
    MakeStoreElsewhere(QDir(made.path()));
    QCOMPARE(QueryRaw(QDir(made.path()).filePath("PISMA.DB"), "PRAGMA journal_mode"), QStringList{"delete"});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("POSTDESK_DIR");
    for (int pair = 0; pair < 20; ++pair) {
      QTemporaryDir dir;
      for (const char* file : {"PISMA.DB", "VRECE.DB"})
        QVERIFY(QFile::copy(QDir(made.path()).filePath(file), QDir(dir.path()).filePath(file)));
      QProcess desks[2];
      for (QProcess& desk : desks) {
        desk.setProcessEnvironment(environment);
        desk.setWorkingDirectory(dir.path());
        desk.start(START_DESK, {});
      }
      // Both are loaded before either starts the desk.
      for (QProcess& desk : desks) {
        while (!desk.canReadLine())
          QVERIFY(desk.waitForReadyRead(60000));
        QCOMPARE(desk.readLine(), QByteArray("ready\n"));
      }
      for (QProcess& desk : desks) {
        desk.write("\n");
        QVERIFY(desk.waitForBytesWritten(10000));
      }
      for (QProcess& desk : desks) {
        QVERIFY(desk.waitForFinished(60000));
        QVERIFY2(
            desk.exitStatus() == QProcess::NormalExit && desk.exitCode() == 0,
            qPrintable(QStringLiteral("pair %1: %2").arg(pair).arg(QString(desk.readAllStandardError()))));
      }
      const QString items = QDir(dir.path()).filePath("PISMA.DB");
      QCOMPARE(QueryRaw(items, "PRAGMA journal_mode"), QStringList{"wal"});
      // Three indexes, the counts with their three triggers, the row-id mark with its trigger.
      QCOMPARE(QueryRaw(items, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'PISMA %'"),
               QStringList{"9"});
      QCOMPARE(QueryRaw(items, "SELECT count(*) FROM PISMA"), QStringList{"500"});
    }
  }

  // A failed start says how to put the folder right: a folder without tables is given them by the init
  // tool; a damaged table is named, and left as it was.
  void aFailedStartSaysHowToFixIt_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("says");
    QTest::newRow("no tables") << "none"
                               << "There are no tables in %1. Empty ones are made by:\n  postdesk-init %1";
    QTest::newRow("no tables, a blank in the name") << "blank"
                                                    << "  postdesk-init '%1'";
    QTest::newRow("a damaged table") << "damaged"
                                     << "%1/PISMA.DB is damaged (";
    QTest::newRow("a file that is no table") << "garbage"
                                             << "%1/VRECE.DB is damaged (";
  }
  void aFailedStartSaysHowToFixIt() {
    QFETCH(QString, folder);
    QFETCH(QString, says);
    DeskFolder desk(folder == "none" || folder == "blank" ? DeskFolder::WithoutTables
                                                          : DeskFolder::WithTables);
    if (folder == "blank") {
      QVERIFY(QDir().mkdir("with blank"));
      QVERIFY(QDir::setCurrent("with blank"));
    }
    QByteArray bytes;
    const QString file = folder == "damaged" ? "PISMA.DB" : "VRECE.DB";
    if (folder == "damaged" || folder == "garbage") {
      QFile table(file);
      QVERIFY(table.open(QIODevice::ReadWrite));
      if (folder == "damaged") table.seek(100);
      table.write(QByteArray(4096, 'x'));
      table.close();
      QVERIFY(table.open(QIODevice::ReadOnly));
      bytes = table.readAll();
    }
    QCOMPARE(StartDesk(*Application), 1);
    QCOMPARE(dialogs->Errors().size(), 1);
    const QString text = dialogs->Errors()[0];
    QVERIFY2(text.contains(says.arg(QDir::currentPath())), qPrintable(text));
    if (!bytes.isEmpty()) {
      QVERIFY2(text.endsWith("The desk changed nothing in it."), qPrintable(text));
      QFile table(file);
      QVERIFY(table.open(QIODevice::ReadOnly));
      QCOMPARE(table.readAll(), bytes);
    }
  }

  // Every error box is also one line on standard error, naming the window it came up over; nothing
  // else the desk does is written there.
  void anErrorBoxIsAlsoWrittenToStandardError_data() {
    QTest::addColumn<bool>("starting");
    QTest::addColumn<QString>("line");
    QTest::newRow("a failed start") << true
                                    << "postdesk: Application Error: EDatabaseError: Table does not exist: "
                                       "%1/PISMA.DB There are no tables";
    QTest::newRow("a failed command")
        << false << "postdesk: UNOS ZA KARTOVANJE: '32.13.2024' is not a valid date";
  }
  void anErrorBoxIsAlsoWrittenToStandardError() {
    QFETCH(bool, starting);
    QFETCH(QString, line);
    DeskFolder folder(starting ? DeskFolder::WithoutTables : DeskFolder::WithTables);
    StandardErrorCapture capture;
    if (starting) {
      QCOMPARE(StartDesk(*Application), 1);
    } else {
      QCOMPARE(StartDesk(*Application), 0);
      NAVIGATOR->UNOS2->trigger();
      KARTOVANJEUNOS->Show();
      Application->Invoke([] { StrToDate("32.13.2024"); });
      NAVIGATOR->UNOS1->trigger();
      NAVIGATOR->Show();
    }
    const QStringList lines = DeskLines(capture.Lines());
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(line.arg(QDir::currentPath())), qPrintable(lines[0]));
    QCOMPARE(dialogs->Errors().size(), 1);
  }

  void startsOnEmptyTablesWithEveryObjectAndOnlyTheMainWindowShown() {
    FixedClock clock(QDateTime(QDate(2026, 12, 21), QTime(23, 59, 30)));
    DeskFolder folder;
    QCOMPARE(StartDesk(*Application), 0);
    QCOMPARE(CreatedCount(), 13);
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY2(!w->isVisible() || w == NAVIGATOR, qPrintable(w->windowTitle()));
    QVERIFY(NAVIGATOR->isVisible());
    QCOMPARE(Application->MainForm(), NAVIGATOR);

    const std::vector<std::pair<TForm*, QString>> captions = {{NAVIGATOR, "NAVIGATOR"},
                                                              {DOSTAVAUNOS, "UNOS SA DOSTAVE"},
                                                              {KARTOVANJEUNOS, "UNOS ZA KARTOVANJE"},
                                                              {PISMADOSTAVA, "PISMA SA DOSTAVE"},
                                                              {KARTOVANJE, "KARTOVANJE"},
                                                              {ISPORUKA, "ISPORUKA"},
                                                              {VRECE, "VRECE"}};
    for (const auto& [form, caption] : captions)
      QCOMPARE(form->Caption(), caption);

    // What is open at start-up, and empty on empty tables.
    QVERIFY(PISMADOSTAVA->Table1->Active());
    QVERIFY(KARTOVANJE->Query1->Active() && KARTOVANJE->Query1->IsEmpty());
    QVERIFY(KARTOVANJE->Table1->Active());
    QVERIFY(!KARTOVANJE->Query2->Active());
    QVERIFY(ISPORUKA->Table1->Active() && ISPORUKA->Table1->IsEmpty());
    QVERIFY(OSTATAK->Query1->Active() && OSTATAK->Query1->IsEmpty());
    QVERIFY(VRECE->Table1->Active() && VRECE->Table1->IsEmpty());
    QVERIFY(SPISKOVI->Table1->Active());
  }

  void listsOpenedAtStartUpShowNoKindUntilOneIsChosen() {
    DeskFolder folder;
    ExecRaw("PISMA.DB",
            "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) VALUES ('RR123456789RS', '1-VV', 24680);"
            "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) VALUES ('RR000000000RS', '0', 24680);");
    CreateDesk(*Application);
    // The kind parameter starts as the text "0": an item whose kind is "0" is the only match.
    QCOMPARE(KARTOVANJE->Query1->RecordCount(), 1);
    QCOMPARE(KARTOVANJE->Query1->FieldByName("BROJPOSILJKE")->AsString(), QString("RR000000000RS"));
    QCOMPARE(OSTATAK->Query1->RecordCount(), 1);
  }

  void mainWindowHasItsMenuTreeAndDatePanel() {
    FixedClock clock(QDateTime(QDate(2026, 12, 21), QTime(23, 59, 30)));
    DeskFolder folder;
    QCOMPARE(StartDesk(*Application), 0);
    QStringList tree;
    Walk(NAVIGATOR->menuBar()->actions(), 0, tree);
    const QStringList expected = {
        "DOSTAVA1 DOSTAVA",
        "  UNOS1 UNOS",
        "ISPORUKA1 ISPORUKA",
        "  ISPORUCI1 ISPORUCI",
        "KARTOVANJE1 KARTOVANJE",
        "  UNOS2 UNOS PISAMA",
        "  UNOSVRECA1 UNOS VRECA",
        "IZVESTAJI1 KARTE",
        "  VKARTA1 V KARTA",
        "  PVKARTA1 PV KARTA",
        "  ZKARTA1 Z KARTA",
        "  PEKARTA1 PE KARTA",
        "    PEPISMA2 PE PISMA",
        "    PEPAKETIVANVRECE1 PE PAKETI(VAN VRECE)",
        "  OSTATKA1 OSTATKA",
        "POPISI1 POPISI",
        "  VREDNOSNAPISMA2 VREDNOSNA PISMA",
        "  PAKETI2 PAKETI",
        "  RINO2 R INO",
        "  PE1 PE",
        "    PEPISMA3 PE PISMA",
        "    PEPAKETIVANVRECE2 PE PAKETI(VAN VRECE)",
        "SPISKOVIRAZMENE1 SPISKOVI RAZMENE",
        "  VSPISAK1 V SPISAK",
        "  PVSPISAK1 PV SPISAK",
        "  ZSPISAK1 Z SPISAK",
        "  PESPISAK1 PE SPISAK",
        "    PEPAKETI1 PE PAKETI",
        "    PEPISMA1 PE PISMA",
        "OSTATAK1 OSTATAK",
        "  VREDNOSNAPISMA1 VREDNOSNA PISMA",
        "  PAKETI1 PAKETI",
        "  RINO1 R INO",
        "SERVIS1 SERVIS",
        "  KRAJDANA1 KRAJ DANA",
    };
    QCOMPARE(tree, expected);
    for (QAction* action : NAVIGATOR->findChildren<QAction*>()) {
      QVERIFY(action->shortcut().isEmpty());
      QVERIFY(!action->isCheckable());
      QVERIFY(action->isEnabled());
    }

    QCOMPARE(NAVIGATOR->StatusBar1->PanelCount(), 3);
    const QStringList panels = {NAVIGATOR->StatusBar1->PanelText(0), NAVIGATOR->StatusBar1->PanelText(1),
                                NAVIGATOR->StatusBar1->PanelText(2)};
    QCOMPARE(panels, (QStringList{"", "21.12.2026", ""}));
    // Written once: after midnight the panel still shows the day the desk started.
    clock.Set(QDateTime(QDate(2026, 12, 22), QTime(0, 0, 30)));
    QCoreApplication::processEvents();
    QCOMPARE(NAVIGATOR->StatusBar1->PanelText(1), QString("21.12.2026"));
    QCOMPARE(NAVIGATOR->StatusBar1->height(), Scaled(49));
    QCOMPARE(NAVIGATOR->Image1->geometry(), QRect(0, Scaled(-2), Scaled(921), Scaled(587)));
    QVERIFY(NAVIGATOR->Image1->pixmap().size() == QSize(242, 37));
  }

  void windowCommandsShowOneWindowHoweverOftenChosen_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::newRow("DOSTAVA / UNOS") << "UNOS1"
                                    << "UNOS SA DOSTAVE";
    QTest::newRow("ISPORUKA / ISPORUCI") << "ISPORUCI1"
                                         << "ISPORUKA";
    QTest::newRow("KARTOVANJE / UNOS PISAMA") << "UNOS2"
                                              << "UNOS ZA KARTOVANJE";
    QTest::newRow("KARTOVANJE / UNOS VRECA") << "UNOSVRECA1"
                                             << "VRECE";
  }
  void windowCommandsShowOneWindowHoweverOftenChosen() {
    QFETCH(QString, item);
    QFETCH(QString, caption);
    DeskFolder folder;
    QCOMPARE(StartDesk(*Application), 0);
    auto* action = NAVIGATOR->findChild<QAction*>(item);
    QVERIFY(action);
    action->trigger();
    NAVIGATOR->Show();
    action->trigger();
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      shown += w->isVisible() && w->windowTitle() == caption;
    QCOMPARE(shown, 1);
    QCOMPARE(Application->ActiveForm()->Caption(), caption);
    QCOMPARE(dialogs->Errors(), QStringList());
  }

  void itemsWithoutACommandShowNothing_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("Z KARTA") << "ZKARTA1";
    QTest::newRow("PE SPISAK / PE PAKETI") << "PEPAKETI1";
  }
  void itemsWithoutACommandShowNothing() {
    QFETCH(QString, item);
    DeskFolder folder;
    QCOMPARE(StartDesk(*Application), 0);
    NAVIGATOR->findChild<QAction*>(item)->trigger();
    QCoreApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY(!w->isVisible() || w == NAVIGATOR);
    QVERIFY(dialogs->shown.empty());
  }

  void closingAnEntryWindowKeepsItForTheNextShow() {
    DeskFolder folder;
    QCOMPARE(StartDesk(*Application), 0);
    NAVIGATOR->UNOS1->trigger();
    TForm* first = Application->ActiveForm();
    first->SetCaption("CHANGED");
    first->Close();
    QVERIFY(!first->isVisible());
    QCOMPARE(Application->ActiveForm(), NAVIGATOR);
    NAVIGATOR->UNOS1->trigger();
    QCOMPARE(Application->ActiveForm(), first);
    QCOMPARE(first->Caption(), QString("CHANGED"));
  }

private:
  // No test may meet a real box: one would wait for a person.
  std::unique_ptr<ScriptedDialogs> dialogs;
};

POSTDESK_TEST_MAIN(TestStartup)
#include "Test_startup.moc"
