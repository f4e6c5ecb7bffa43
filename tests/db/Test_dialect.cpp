// The compiler against its corpus (dialect.corpus): each statement's compiled text and bindings,
// or its error text.
#include "platform/db/EDatabaseError.h"
#include "platform/db/sql/Compiler.h"

#include "store/Layout.h"
#include "store/ServerLink.h"
#include "store/ServerTables.h"
#include "support/ServerSchema.h"

#include <QFile>
#include <QTest>

namespace {

// Writes one binding the way the corpus spells it. Text constants get single quotes, with quotes
// inside them left as they are. Other constants go through a double, so 1.0 prints as 1, and
// QString::number's default of six significant digits turns 1234567 into 1.23457e+06.
QString BindingText(const Binding& binding) {
  switch (binding.kind) {
  case Binding::Kind::Constant:
    if (binding.value.typeId() == QMetaType::QString) return '\'' + binding.value.toString() + '\'';
    return QString::number(binding.value.toDouble());
  case Binding::Kind::Param:
    return ':' + binding.param;
  case Binding::Kind::RowidAfter:
    return QStringLiteral("AFTER");
  case Binding::Kind::RowidUpTo:
    return QStringLiteral("UPTO");
  case Binding::Kind::PageSize:
    return QStringLiteral("PAGE");
  }
  return {};
}

// "{A, B} SELECT ...": the parameters A and B hold the empty text.
QString CompiledText(QString statement) {
  std::vector<QString> blankParams;
  // The prefix must close with a brace and a space. For "{A, B} SELECT", end is 5, mid(1, 4) gives
  // "A, B", the split parts are trimmed, and the statement resumes at index 7.
  if (statement.startsWith('{')) {
    const int end = statement.indexOf(QLatin1String("} "));
    for (const QString& name : statement.mid(1, end - 1).split(',', Qt::SkipEmptyParts))
      blankParams.push_back(name.trimmed());
    statement = statement.mid(end + 2);
  }
  // Parsing sits inside the try with compiling, so a database error from either becomes comparable
  // text. Other exceptions escape and fail the test.
  try {
    const CompiledStatement compiled = Compile(ParseStatement(statement), blankParams);
    QStringList bindings;
    for (const Binding& binding : compiled.bindings)
      bindings << BindingText(binding);
    return compiled.sql + " [" + bindings.join(", ") + ']';
  } catch (const EDatabaseError& error) {
    return "ERROR " + error.Message();
  }
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with the suffix _data fills the rows
// for its namesake.
class Test_dialect : public QObject {
  Q_OBJECT

private slots:
  void corpus_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    QFile file(CORPUS);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    int number = 0, cases = 0;
    while (!file.atEnd()) {
      // Text mode reduces line ends to one newline, which chopped(1) removes. The last line of the
      // corpus needs its newline too, or it loses a real character.
      const QString line = QString::fromUtf8(file.readLine()).chopped(1);
      ++number;
      if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
      // The first arrow splits the line, so the expected text may contain another but the
      // statement may not.
      const int arrow = line.indexOf(" => ");
      QVERIFY2(arrow >= 0, qPrintable(QStringLiteral("line %1 has no ' => '").arg(number)));
      QString statement = line.left(arrow);
      statement.replace(QLatin1String("\\n"), QLatin1String("\n"));
      QTest::addRow("line %d", number) << statement << line.mid(arrow + 4);
      ++cases;
    }
    // Guards against a truncated corpus passing with few or no rows.
    QVERIFY(cases > 40);
  }
  void corpus() {
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    QCOMPARE(CompiledText(statement), expected);
  }

  // Every statement of the corpus, compiled for a server store, runs there on the desk's tables
  // with its values bound: the server takes its text, placeholders and blank tests.
  void corpusRunsOnTheServer_data() { corpus_data(); }
  void corpusRunsOnTheServer() {
    SKIP_WITHOUT_TEST_SERVER();
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    if (expected.startsWith("ERROR") || statement.startsWith('{')) QSKIP("no statement to run");
    const Statement parsed = ParseStatement(statement);
    if (!LayoutNamed(parsed.tableName)) QSKIP("not one of the desk's tables");
    // Static, so the rows share one schema and its tables, built by the first row that gets past
    // the skips. A failure to create them stays in made and fails every later row that arrives
    // here.
    static ServerSchema office;
    static const QString made = CreateServerTables(office.Admin());
    QCOMPARE(made, QString());
    const CompiledStatement compiled = Compile(parsed, {}, SqlDialect::Postgres);
    // Values follow the order of the bindings, which must match the placeholders in the SQL.
    QVariantList values;
    for (const Binding& binding : compiled.bindings) {
      switch (binding.kind) {
      case Binding::Kind::Constant:
        values << binding.value;
        break;
      case Binding::Kind::Param: // a value of the compared field's type
        values << (binding.field == "DATUM" ? QVariant("2026-03-05")
                   : binding.field == "VRSTA" || binding.field == "PRIMALAC" ||
                           binding.field == "BROJPOSILJKE"
                       ? QVariant("1-VV")
                       : QVariant(1.0));
        break;
      // The rowid range 0 to 1000000 and page of 10 only need to be acceptable values, since the
      // returned rows are not checked.
      case Binding::Kind::RowidAfter:
        values << 0;
        break;
      case Binding::Kind::RowidUpTo:
        values << 1000000;
        break;
      case Binding::Kind::PageSize:
        values << 10;
        break;
      }
    }
    const ServerResult result = office.Admin().Run(compiled.sql, values);
    QVERIFY2(result.Ok(), qPrintable(result.Error() + " in " + compiled.sql));
  }

  void filterExpression() {
    // A condition compiles without a surrounding statement. Comparing with the empty text yields a
    // null test and a literal, hence no bindings.
    const CompiledCondition filter = CompileCondition(ParseCondition("PRIMALAC <> ''", "PISMA"));
    QCOMPARE(filter.sql, QString("(\"PRIMALAC\" IS NOT NULL AND \"PRIMALAC\" <> '')"));
    QVERIFY(filter.bindings.empty());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ParseCondition("PRIMALAC <> '' OR 1", "PISMA"));
  }

  void parameterNames_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    // Names match regardless of case and keep their first spelling, so :datum1 adds nothing after
    // :DATUM1.
    QTest::newRow("in order, each once")
        << "WHERE DATUM =:DATUM1 AND VRSTA =:VRSTA and x = :datum1" << QStringList{"DATUM1", "VRSTA"};
    QTest::newRow("not inside quotes") << "WHERE a = ':no' AND b = \":nor\" AND c=:yes" << QStringList{"yes"};
    QTest::newRow("none") << "DELETE FROM VRECE" << QStringList{};
  }
  void parameterNames() {
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QStringList found;
    for (const QString& name : ParameterNames(text))
      found << name;
    QCOMPARE(found, names);
  }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(Test_dialect)
#include "Test_dialect.moc"
