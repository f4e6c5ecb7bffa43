// postdesk-events as a collector and a supervisor run it, on a folder and on a server: every text
// comes out whole in both formats, --after takes exactly the events after it and says the last
// one, a collector that passes that on while events are being written takes each event once, an
// item's history reads across its corrections, and what cannot be read fails without a number.
#include "RawTables.h"
#include "store/CreateTables.h"
#include "store/ServerLink.h"
#include "store/ServerSetup.h"
#include "store/ServerTables.h"
#include "support/ServerSchema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <thread>

namespace {

const QString tool = EVENTS_TOOL;
const QStringList names{"seq",    "item", "kind",    "event",        "code",
                        "office", "time", "counter", "previousItem", "previousKind"};

struct Outcome {
  int code = -1;
  QByteArray printed;
  QString errors;
};

// Runs the tool, `database` as POSTDESK_DATABASE when given, its standard output into
// `outputFile` when given.
Outcome Run(const QStringList& arguments, const std::optional<QString>& database = {},
            const QString& outputFile = {}) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("POSTDESK_DATABASE");
  if (database) environment.insert("POSTDESK_DATABASE", *database);
  process.setProcessEnvironment(environment);
  if (!outputFile.isEmpty()) process.setStandardOutputFile(outputFile);
  process.start(tool, arguments);
  process.waitForFinished(120000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

// An event's values; a null QByteArray for NULL.
struct Event {
  qint64 seq;
  QByteArray item, kind = "3-RR", event = "accepted", code = "EMA", office = "24680",
                   stamp = "2027-01-02T09:14:03+01:00", counter = "counter1", previousItem = {},
                   previousKind = {};
};

// An empty store of either kind, as postdesk-init makes it, and a raw writer of its events.
class EventTable {
public:
  explicit EventTable(bool server) {
    if (server) {
      schema_ = std::make_unique<ServerSchema>();
      QCOMPARE(CreateServerTables(schema_->Admin()), QString());
    } else {
      QCOMPARE(CreateEmptyStore(folder_.path()), QString());
      sqlite3_open(QFile::encodeName(folder_.filePath("PISMA.DB")).constData(), &db_);
      sqlite3_busy_timeout(db_, 5000);
    }
  }
  ~EventTable() { sqlite3_close(db_); }

  // The folder, or the connection string of the schema.
  QString Store() const { return schema_ ? schema_->ConnectionString() : folder_.path(); }
  ServerSchema* Schema() { return schema_.get(); }

  // Writes the events in one transaction.
  void Add(const std::vector<Event>& events) {
    const auto values = [](const Event& event) {
      return std::vector<QByteArray>{event.item,    event.kind,         event.event,
                                     event.code,    event.office,       event.stamp,
                                     event.counter, event.previousItem, event.previousKind};
    };
    if (schema_) {
      ServerLink& link = schema_->Admin();
      QVERIFY(link.Begin().Ok());
      for (const Event& event : events) {
        QVariantList parameters{event.seq};
        for (const QByteArray& value : values(event))
          parameters << (value.isNull() ? QVariant() : QVariant(QString::fromUtf8(value)));
        const ServerResult added = link.RunPrepared(
            "INSERT INTO \"ITEM EVENTS\" VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)", parameters);
        QVERIFY2(added.Ok(), qPrintable(added.Error()));
      }
      QVERIFY(link.Commit().Ok());
      return;
    }
    sqlite3_stmt* stmt = nullptr;
    QCOMPARE(sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_prepare_v2(db_, "INSERT INTO \"ITEM EVENTS\" VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                       -1, &stmt, nullptr);
    for (const Event& event : events) {
      sqlite3_bind_int64(stmt, 1, event.seq);
      int index = 2;
      // Bound with their length, so that a NUL or a faulty UTF-8 sequence is stored as given.
      for (const QByteArray& value : values(event))
        if (value.isNull())
          sqlite3_bind_null(stmt, index++);
        else
          sqlite3_bind_text(stmt, index++, value.constData(), int(value.size()), SQLITE_TRANSIENT);
      QCOMPARE(sqlite3_step(stmt), SQLITE_DONE);
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    QCOMPARE(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  }

  // Runs statements on the store as another tool would, with no mark of the desk's.
  void Write(const char* sql) {
    if (schema_) {
      const ServerResult written = schema_->Admin().RunScript(sql);
      QVERIFY2(written.Ok(), qPrintable(written.Error()));
    } else {
      QCOMPARE(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }
  }

private:
  QTemporaryDir folder_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<ServerSchema> schema_;
};

// The events first..first+count-1 of plain items.
std::vector<Event> Plain(qint64 first, qint64 count) {
  std::vector<Event> events;
  for (qint64 seq = first; seq < first + count; ++seq)
    events.push_back({seq, "RR" + QByteArray::number(seq).rightJustified(9, '0') + "RS"});
  return events;
}

// The records of RFC 4180 text: CRLF ends a record, a quoted value may hold anything, its quotes
// doubled. `fault` says where the text is not such.
std::vector<QStringList> ReadCsv(const QByteArray& text, QString& fault) {
  std::vector<QStringList> records;
  QStringList record;
  QByteArray value;
  bool quoted = false, wasQuoted = false;
  for (qsizetype i = 0; i < text.size() && fault.isEmpty(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        value += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        value += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"' && value.isEmpty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == ',' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      record << QString::fromUtf8(value);
      value.clear();
      wasQuoted = false;
      if (c == '\r') {
        ++i;
        records.push_back(record);
        record.clear();
      }
    } else if (c == '"' || static_cast<unsigned char>(c) < 0x20) {
      fault = QStringLiteral("a quote or a control character outside quotes at %1").arg(i);
    } else {
      value += c;
    }
  }
  if (fault.isEmpty() && (quoted || !value.isEmpty() || !record.isEmpty()))
    fault = QStringLiteral("the last record does not end with CRLF");
  return records;
}

// The seqs that JSON Lines output holds, in order.
QList<qint64> SeqsOf(const QByteArray& printed) {
  QList<qint64> seqs;
  for (const QByteArray& line : printed.split('\n'))
    if (!line.isEmpty()) seqs << QJsonDocument::fromJson(line).object().value("seq").toInteger(-1);
  return seqs;
}

QList<qint64> Range(qint64 first, qint64 last) {
  QList<qint64> seqs;
  for (qint64 seq = first; seq <= last; ++seq)
    seqs << seq;
  return seqs;
}

} // namespace

class TestEvents : public QObject {
  Q_OBJECT

private slots:
  // Each text comes out as stored in both formats, one event a line or a record: quotes, commas,
  // line breaks, every control character, non-ASCII letters, the separators that some readers
  // take for line ends. A faulty UTF-8 sequence (a folder may hold one) comes out as U+FFFD; a
  // blank value is null, or an empty field.
  void everyTextComesOutWhole_data() {
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    QByteArray controls;
    for (char c = 1; c < 0x20; ++c)
      controls += c;
    controls += '\x7f';
    struct Case {
      const char* name;
      QByteArray text;
      bool folderOnly = false;
    };
    const std::vector<Case> cases{
        {"quotes and backslashes", R"(say "hi" \ \" \\)"},
        {"commas and semicolons", "RR1,RR2;RR3,"},
        {"line breaks", "first\nsecond\r\nthird\rfourth\n"},
        {"control characters", controls},
        {"non-ASCII", "PETROVI\xc4\x86 \xc4\x8c\xc5\xbd\xc5\xa0\xc4\x90 \xe9\x83\xb5 \xf0\x9f\x93\xae"},
        {"separators", "a\xc2\x85"
                       "b\xe2\x80\xa8"
                       "c\xe2\x80\xa9"
                       "d"},
        {"spaces only", "   "},
        {"a quote alone", "\""},
        {"a NUL", QByteArray("a\0b", 3), true},
        {"faulty UTF-8",
         "ok\xff\xfe"
         "and\xc3",
         true},
    };
    for (const bool server : {false, true})
      for (const bool csv : {false, true})
        for (const Case& row : cases)
          if (!server || !row.folderOnly)
            QTest::addRow("%s %s: %s", server ? "server" : "folder", csv ? "CSV" : "JSON", row.name)
                << server << csv << row.text << QString::fromUtf8(row.text);
  }
  void everyTextComesOutWhole() {
    QFETCH(bool, server);
    QFETCH(bool, csv);
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    if (server) SKIP_WITHOUT_TEST_SERVER();
    EventTable table(server);
    Event awkward{2, text};
    awkward.counter = text;
    Event blank{3, "RR000000003RS"};
    blank.code = "";
    blank.previousKind = "";
    table.Add({{1, "RR000000001RS"}, awkward, blank});

    const Outcome out = Run(csv ? QStringList{"--csv", table.Store()} : QStringList{table.Store()});
    QCOMPARE(out.code, 0);
    QCOMPARE(out.errors, QString("3\n"));
    QVERIFY(out.printed.isValidUtf8());
    std::vector<QStringList> records;
    if (csv) {
      QString fault;
      records = ReadCsv(out.printed, fault);
      QCOMPARE(fault, QString());
      QCOMPARE(records.size(), size_t(4));
      QCOMPARE(records[0], names);
      records.erase(records.begin());
    } else {
      const QList<QByteArray> lines = out.printed.split('\n');
      QCOMPARE(lines.size(), 4);
      // Nor does a reader that ends lines at every line end Unicode knows find more.
      static const QRegularExpression lineEnd(
          QStringLiteral("\\r\\n|[\\n\\v\\f\\r\\x{1c}-\\x{1e}\\x{85}\\x{2028}\\x{2029}]"));
      QCOMPARE(QString::fromUtf8(out.printed).split(lineEnd).size(), 4);
      QCOMPARE(lines[3], QByteArray());
      for (int i = 0; i < 3; ++i) {
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(lines[i], &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(object.keys().size(), names.size());
        QStringList values;
        for (const QString& name : names)
          values << (name == "seq" ? QString::number(object[name].toInteger()) : object[name].toString());
        records.push_back(values);
        if (i == 2)
          for (const char* blankName : {"code", "previousItem", "previousKind"})
            QVERIFY(object[blankName].isNull());
      }
    }
    QCOMPARE(records[1][0], QString("2"));
    QCOMPARE(records[1][1], expected);
    QCOMPARE(records[1][7], expected);
    QCOMPARE(records[1].mid(2, 5),
             (QStringList{"3-RR", "accepted", "EMA", "24680", "2027-01-02T09:14:03+01:00"}));
    QCOMPARE(records[2][1], QString("RR000000003RS"));
    QCOMPARE(records[2][4], QString());
  }

  // --after N prints the events whose SEQ is above N, over a gap in the numbers and across the
  // pages the server is read in, and the last SEQ printed, or N itself when there is none.
  void afterTakesTheEventsAfterIt_data() {
    QTest::addColumn<bool>("server");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<qint64>>("printed");
    QTest::addColumn<QString>("last");
    // The events: 1..40000, a gap, then 40010..40012.
    const QList<qint64> all = Range(1, 40000) + Range(40010, 40012);
    const QList<qint64> none;
    // clang-format off
    for (const bool server : {false, true}) {
      const char* store = server ? "server" : "folder";
      QTest::addRow("%s: none given", store)            << server << QStringList{} << all << "40012";
      QTest::addRow("%s: --after 0", store)             << server << QStringList{"--after", "0"} << all << "40012";
      QTest::addRow("%s: a page on", store)             << server << QStringList{"--after=20000"} << all.mid(20000) << "40012";
      QTest::addRow("%s: one short of a page", store)   << server << QStringList{"--after", "19999"} << all.mid(19999) << "40012";
      QTest::addRow("%s: in the gap", store)            << server << QStringList{"--after", "40005"} << Range(40010, 40012) << "40012";
      QTest::addRow("%s: before the gap", store)        << server << QStringList{"--after", "40000"} << Range(40010, 40012) << "40012";
      QTest::addRow("%s: one before the last", store)   << server << QStringList{"--after", "40011"} << QList<qint64>{40012} << "40012";
      QTest::addRow("%s: the last", store)              << server << QStringList{"--after", "40012"} << none << "40012";
      QTest::addRow("%s: beyond the last", store)       << server << QStringList{"--after", "9223372036854775807"} << none << "9223372036854775807";
      QTest::addRow("%s: CSV of none", store)           << server << QStringList{"--csv", "--after", "40012"} << none << "40012";
    }
    // clang-format on
  }
  void afterTakesTheEventsAfterIt() {
    QFETCH(bool, server);
    QFETCH(QStringList, arguments);
    QFETCH(QList<qint64>, printed);
    QFETCH(QString, last);
    if (server) SKIP_WITHOUT_TEST_SERVER();
    EventTable table(server);
    table.Add(Plain(1, 40000));
    table.Add(Plain(40010, 3));
    const Outcome out = Run(arguments + QStringList{table.Store()});
    QCOMPARE(out.code, 0);
    QCOMPARE(out.errors, last + '\n');
    if (arguments.contains("--csv"))
      QCOMPARE(out.printed, names.join(',').toLatin1() + "\r\n");
    else
      QCOMPARE(SeqsOf(out.printed), printed);
  }

  // A collector run again and again, each time after the number the run before said, while a desk
  // writes events one transaction at a time, has taken every event once when the writing ends. On
  // the server it finds the store in POSTDESK_DATABASE.
  void aCollectorTakesEachEventOnce_data() {
    QTest::addColumn<bool>("server");
    QTest::newRow("folder") << false;
    QTest::newRow("server") << true;
  }
  void aCollectorTakesEachEventOnce() {
    QFETCH(bool, server);
    if (server) SKIP_WITHOUT_TEST_SERVER();
    EventTable table(server);
    table.Add(Plain(1, 25000));
    std::atomic<bool> done = false;
    std::thread writer([&] {
      for (qint64 seq = 25001; seq <= 26000; seq += 10)
        table.Add(Plain(seq, 10));
      done = true;
    });
    QList<qint64> taken;
    QString after = "0";
    for (bool last = false; !last;) {
      last = done;
      const Outcome out =
          server ? Run({"--after", after}, table.Store()) : Run({"--after", after, table.Store()});
      QCOMPARE(out.code, 0);
      taken += SeqsOf(out.printed);
      after = out.errors.trimmed();
      QCOMPARE(after, QString::number(taken.isEmpty() ? 0 : taken.last()));
    }
    writer.join();
    QCOMPARE(taken, Range(1, 26000));
  }

  // Output that cannot be written fails the run without a number, so a collector asks again for
  // what did not reach it.
  void aFailedWriteSaysNoNumber() {
    EventTable table(false);
    table.Add(Plain(1, 5000));
    const Outcome out = Run({table.Store()}, {}, "/dev/full");
    QCOMPARE(out.code, 1);
    QCOMPARE(out.errors, QString("postdesk-events: cannot write the events: No space left on device\n"));
  }

  // One item's journey, asked by any of its numbers: every event under the number asked, those
  // under the number it was corrected from up to the correction, and those under the one it was
  // corrected to from it on; another item that bore the number it has now, the day before, is not
  // part of the journey asked by the number it had. A correction names both numbers or kinds.
  void anItemsHistoryReadsAcrossItsCorrections_data() {
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("lines");
    const QString header = "Time                        Kind  Office  Counter   What happened";
    const QString accepted = "2027-01-02 09:14:03 +01:00  3-RR  24680   counter1  accepted at the counter";
    const QString renumbered = "2027-01-02 09:15:00 +01:00  3-RR  24680   counter1  number corrected from "
                               "RR111111110RS to RR111111101RS";
    const QString rekinded =
        "2027-01-02 09:16:00 +01:00  1-VV  24680   counter2  kind corrected from 3-RR to 1-VV";
    const QString sent = "2027-01-02 19:45:02 +01:00  1-VV  24680   counter2  sent on from the office";
    // clang-format off
    for (const bool server : {false, true}) {
      const char* store = server ? "server" : "folder";
      QTest::addRow("%s: by the number it has", store) << server << "RR111111101RS" << QStringList{
          "Item RR111111101RS: 6 events, oldest first", "", header,
          "2027-01-01 09:00:00 +01:00  3-RR  24680   counter1  accepted at the counter",
          "2027-01-01 19:45:00 +01:00  3-RR  24680   counter1  sent on from the office",
          accepted + " as RR111111110RS (UPU EMA)", renumbered, rekinded, sent + " (UPU EXA)"};
      // Every item that bore the number asked is that number's: here the one the day before, and
      // below another one typed with the first number after the correction.
      QTest::addRow("%s: by the number it was typed with", store) << server << "RR111111110RS" << QStringList{
          "Item RR111111110RS: 6 events, oldest first", "", header,
          accepted + " (UPU EMA)", renumbered,
          "2027-01-02 09:15:30 +01:00  3-RR  24680   counter1  accepted at the counter",
          rekinded,
          "2027-01-02 09:16:30 +01:00  3-RR  24680   counter1  deleted from the desk's tables",
          sent + " as RR111111101RS (UPU EXA)"};
      QTest::addRow("%s: an incoming item returned", store) << server << "RE222222222RS" << QStringList{
          "Item RE222222222RS: 2 events, oldest first", "", header,
          "2027-01-02 10:00:00 +01:00  3-RR  24680   counter1  received for delivery",
          "2027-01-02 11:00:00 +01:00  3-RR  24680   counter1  returned to sender"};
      QTest::addRow("%s: an unknown number", store) << server << "RR000000000RS" << QStringList{
          "No events of item RR000000000RS are kept (the end of day removes those older than the days "
          "events-days sets)."};
    }
    // clang-format on
  }
  void anItemsHistoryReadsAcrossItsCorrections() {
    QFETCH(bool, server);
    QFETCH(QString, number);
    QFETCH(QStringList, lines);
    if (server) SKIP_WITHOUT_TEST_SERVER();
    EventTable table(server);
    const auto at = [](qint64 seq, const char* item, const char* event, const char* stamp) {
      Event made{seq, item};
      made.event = event;
      made.stamp = stamp;
      made.code = "";
      return made;
    };
    // Another item numbered RR111111101RS, sent on the day before.
    const Event before = at(1, "RR111111101RS", "accepted", "2027-01-01T09:00:00+01:00");
    const Event beforeSent = at(2, "RR111111101RS", "sent", "2027-01-01T19:45:00+01:00");
    Event accepted = at(3, "RR111111110RS", "accepted", "2027-01-02T09:14:03+01:00");
    accepted.code = "EMA";
    Event renumbered = at(4, "RR111111101RS", "corrected", "2027-01-02T09:15:00+01:00");
    renumbered.previousItem = "RR111111110RS";
    renumbered.previousKind = "3-RR";
    Event rekinded = at(6, "RR111111101RS", "corrected", "2027-01-02T09:16:00+01:00");
    rekinded.kind = "1-VV";
    rekinded.counter = "counter2";
    rekinded.previousItem = "RR111111101RS";
    rekinded.previousKind = "3-RR";
    Event sent = at(8, "RR111111101RS", "sent", "2027-01-02T19:45:02+01:00");
    sent.kind = "1-VV";
    sent.counter = "counter2";
    sent.code = "EXA";
    // Another item typed with the first number after the correction, and deleted.
    const Event retyped = at(5, "RR111111110RS", "accepted", "2027-01-02T09:15:30+01:00");
    const Event deleted = at(7, "RR111111110RS", "deleted", "2027-01-02T09:16:30+01:00");
    table.Add({before, beforeSent, accepted, renumbered, retyped, rekinded, deleted, sent,
               at(9, "RE222222222RS", "received", "2027-01-02T10:00:00+01:00"),
               at(10, "RE222222222RS", "returned", "2027-01-02T11:00:00+01:00")});
    const Outcome out = Run({"--item", number, table.Store()});
    QCOMPARE(out.code, 0);
    QCOMPARE(out.errors, QString());
    QCOMPARE(QString::fromUtf8(out.printed).split('\n'), lines + QStringList{""});
  }

  // The events that the store's own writing gives, whoever writes: an item registered, its number
  // corrected and deleted come out in both forms and as the item's history.
  void theStoresOwnEventsComeOut_data() {
    QTest::addColumn<bool>("server");
    QTest::newRow("folder") << false;
    QTest::newRow("server") << true;
  }
  void theStoresOwnEventsComeOut() {
    QFETCH(bool, server);
    if (server) SKIP_WITHOUT_TEST_SERVER();
    EventTable table(server);
    table.Write("INSERT INTO \"PISMA\" (\"BROJPOSILJKE\", \"VRSTA\") VALUES ('RR123456758RS', '3-RR')");
    table.Write("UPDATE \"PISMA\" SET \"BROJPOSILJKE\" = 'RR123456785RS'");
    table.Write("DELETE FROM \"PISMA\"");

    const Outcome json = Run({table.Store()});
    QCOMPARE(json.code, 0);
    const QList<QByteArray> lines = json.printed.split('\n');
    QCOMPARE(lines.size(), 4);
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
      const QJsonObject event = QJsonDocument::fromJson(lines[i]).object();
      seen << QStringList{event["item"].toString(), event["event"].toString(), event["office"].toString(),
                          event["previousItem"].toString()}
                  .join('|');
      QVERIFY2(QDateTime::fromString(event["time"].toString(), Qt::ISODate).isValid(), lines[i].constData());
      QVERIFY(event["time"].toString().contains(QRegularExpression("[+-]\\d\\d:\\d\\d$")));
    }
    QCOMPARE(seen,
             (QStringList{"RR123456758RS|accepted|24680|", "RR123456785RS|corrected|24680|RR123456758RS",
                          "RR123456785RS|deleted|24680|"}));
    QCOMPARE(json.errors.trimmed(),
             QString::number(QJsonDocument::fromJson(lines[2]).object()["seq"].toInteger()));

    const Outcome csv = Run({"--csv", table.Store()});
    QCOMPARE(csv.code, 0);
    QCOMPARE(csv.errors, json.errors);
    QCOMPARE(csv.printed.count("\r\n"), 4);

    const Outcome history = Run({"--item", "RR123456758RS", table.Store()});
    QCOMPARE(history.code, 0);
    QStringList said;
    for (const QString& line : QString::fromUtf8(history.printed).split('\n').mid(3, 3))
      said << line.section("  ", -1).trimmed();
    QCOMPARE(said, (QStringList{"accepted at the counter (UPU EMA)",
                                "number corrected from RR123456758RS to RR123456785RS",
                                "deleted from the desk's tables as RR123456785RS"}));
  }

  // On a server, a supervisor's role (postdesk-init --grant --read-only) reads the events, with the
  // tool or with SQL of its own, and writes none.
  void aSupervisorsRoleReadsTheEvents() {
    SKIP_WITHOUT_TEST_SERVER();
    EventTable table(true);
    table.Add(Plain(1, 3));
    const QString role = table.Schema()->Role("tracking");
    QCOMPARE(GrantServerRights(table.Schema()->Admin(), role, true), QString());
    const Outcome out = Run({"--after", "1", table.Schema()->ConnectionStringAs(role)});
    QCOMPARE(out.code, 0);
    QCOMPARE(SeqsOf(out.printed), (QList<qint64>{2, 3}));
    QCOMPARE(out.errors, QString("3\n"));
    ServerLink collector(table.Schema()->ConnectionStringAs(role));
    const ServerResult read =
        collector.Run("SELECT \"ITEM\" FROM \"ITEM EVENTS\" WHERE \"SEQ\" > $1 ORDER BY \"SEQ\"", {2});
    QVERIFY2(read.Ok(), qPrintable(read.Error()));
    QCOMPARE(read.Rows(), 1);
    QCOMPARE(read.Text(0, 0), QString("RR000000003RS"));
    QCOMPARE(collector.Run("DELETE FROM \"ITEM EVENTS\"").SqlState(), QString("42501"));
  }

  // Wrong usage ends with 2 and the usage; a store that cannot be read with 1 and the reason on
  // one line; either prints nothing and no number.
  void whatCannotBeReadFails_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("store"); // "folder", "bare folder", "bare server", "wrong password" or none
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error"); // how the message starts, or after "postdesk-events: ...", ends
    const QString usage = "\n\nUsage: postdesk-events";
    const QString notSeq = "postdesk-events: --after takes a sequence number (0 or more), not ";
    // clang-format off
    QTest::newRow("--after negative")   << QStringList{"--after", "-1"} << "folder" << 2 << notSeq + "\"-1\"." + usage;
    QTest::newRow("--after a word")     << QStringList{"--after", "last"} << "folder" << 2 << notSeq + "\"last\"." + usage;
    QTest::newRow("--after a fraction") << QStringList{"--after=1.5"} << "folder" << 2 << notSeq + "\"1.5\"." + usage;
    QTest::newRow("--after too large")  << QStringList{"--after", "9223372036854775808"} << "folder" << 2 << notSeq + "\"9223372036854775808\"." + usage;
    QTest::newRow("--after empty")      << QStringList{"--after="} << "folder" << 2 << notSeq + "\"\"." + usage;
    QTest::newRow("--after without")    << QStringList{"--after"} << "" << 2 << "postdesk-events: Missing value after '--after'." + usage;
    QTest::newRow("--item with --csv")  << QStringList{"--item", "RR1", "--csv"} << "folder" << 2 << "postdesk-events: --item goes without --after and --csv." + usage;
    QTest::newRow("--item blank")       << QStringList{"--item", " "} << "folder" << 2 << "postdesk-events: --item takes an item number." + usage;
    QTest::newRow("two stores")         << QStringList{"a", "b"} << "" << 2 << "postdesk-events: Too many arguments." + usage;
    QTest::newRow("no store")           << QStringList{} << "" << 1 << "postdesk-events: no store given, and neither POSTDESK_DATABASE nor postdesk.conf names a server\n";
    QTest::newRow("no folder")          << QStringList{"/nonexistent/desk"} << "" << 1 << "postdesk-events: /nonexistent/desk/PISMA.DB does not exist\n";
    QTest::newRow("a folder without the events") << QStringList{} << "bare folder" << 1 << "/PISMA.DB holds no table \"ITEM EVENTS\" (a desk of this version adds it)\n";
    QTest::newRow("no server")          << QStringList{"host=/nonexistent port=5432 dbname=post"} << "" << 1 << "postdesk-events: cannot connect to ";
    QTest::newRow("a server without the events") << QStringList{} << "bare server" << 1 << " holds no table \"ITEM EVENTS\" in the schema its search path names (postdesk-init adds it)\n";
    QTest::newRow("a wrong password")   << QStringList{"--item", "RR1"} << "wrong password" << 1 << "password authentication failed for user \"postdesk_pw\"\n";
    // clang-format on
  }
  void whatCannotBeReadFails() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, store);
    QFETCH(QString, error);
    if (store.contains("server") || store == "wrong password") SKIP_WITHOUT_TEST_SERVER();
    std::unique_ptr<EventTable> table;
    QTemporaryDir bare;
    std::unique_ptr<ServerSchema> bareSchema;
    if (store == "folder") {
      table = std::make_unique<EventTable>(false);
      arguments << table->Store();
    } else if (store == "bare folder") {
      // As a desk of an earlier version made its tables.
      QCOMPARE(CreateEmptyStore(bare.path()), QString());
      Exec(bare.filePath("PISMA.DB"), "DROP TABLE IF EXISTS \"ITEM EVENTS\"");
      arguments << bare.path();
    } else if (store == "bare server") {
      bareSchema = std::make_unique<ServerSchema>();
      arguments << bareSchema->ConnectionString();
    } else if (store == "wrong password") {
      table = std::make_unique<EventTable>(true);
      qputenv("PGPASSWORD", "not-the-password");
      arguments << table->Schema()->ConnectionStringAs("postdesk_pw");
    }
    const Outcome out = Run(arguments);
    qunsetenv("PGPASSWORD");
    QTEST(out.code, "code");
    QCOMPARE(out.printed, QByteArray());
    QVERIFY2(out.errors.startsWith(error) ||
                 (out.errors.startsWith("postdesk-events: ") && out.errors.endsWith(error)),
             qPrintable(out.errors));
    if (out.code == 1) QCOMPARE(out.errors.count('\n'), 1);
  }
};

QTEST_GUILESS_MAIN(TestEvents)
#include "Test_events.moc"
