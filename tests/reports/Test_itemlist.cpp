/*
 * Drives the item list commands over tables filled by each test and checks the pages they prepare.
 * A test adds rows to PISMA.DB, runs a command, and the capturing preview keeps the prepared
 * document, which the checks read by position in millimetres or in drawing order. Qt runs init and
 * cleanup around every test and every data row, so no rows, pages or clock changes carry over.
 * Expected positions are sums of 12.7 (margin), 10.6 (title), 10.6 (column captions) and 6.6 (one
 * row), so a change in the form's layout must be followed in these sums.
 */
#include "ReportTest.h"
#include "app/Unit1.h"
#include "platform/db/EDatabaseError.h"
#include "platform/ui/SysUtils.h"
#include "reports/Unit10.h"
#include "support/DeskTest.h"
#include "support/TestStore.h"

#include <QFile>
#include <QRegularExpression>
#include <memory>

// The item list through its menu commands, on real tables and real font metrics.
class TestItemList : public QObject {
  Q_OBJECT

  std::unique_ptr<DeskFolder> folder;
  std::unique_ptr<ScriptedDialogs> dialogs;
  std::unique_ptr<FixedClock> clock;
  std::unique_ptr<CapturingPreview> preview;

  // Needs at least one preview to have been shown, since back() on an empty vector is undefined.
  // The reference lasts only until the next command, which may reallocate the vector.
  const TPreparedDocument& Last() { return preview->documents.back(); }
  // The day init sets on the clock, formatted by DateToStr; it does not follow a later clock->Set.
  QString Today() { return DateToStr(QDate(2026, 3, 5)); }

  // The running numbers of a page, in order.
  QStringList RunningNumbers(int page) {
    QStringList numbers;
    // Running numbers are recognised by their left edge alone, 16.9 mm from the paper's edge; the
    // tolerance absorbs rounding in the sums.
    for (const Seen& s : TextsOf(Last(), page))
      if (std::abs(s.left - (12.7 + 4.2)) < 0.05) numbers << s.text;
    return numbers;
  }

private slots:
  void init() {
    folder = std::make_unique<DeskFolder>();
    dialogs = std::make_unique<ScriptedDialogs>();
    clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    preview = std::make_unique<CapturingPreview>();
    Application->CreateForm(NAVIGATOR);
    Application->CreateForm(POPIS);
  }

  void cleanup() {
    // The forms go first, while the folder, clock and preview they were created under still exist;
    // the rest follows in reverse order of creation.
    Application->DestroyForms();
    preview.reset();
    clock.reset();
    dialogs.reset();
    folder.reset();
  }

  void pagesBreakAfterAFullPage_data() {
    QTest::addColumn<int>("items");
    QTest::addColumn<QList<int>>("perPage"); // items on each page; 0: "UKUPNO:" alone
    // 37 fit on the first page and 39 on each further one; the 8.5 mm total needs more than 8.5 mm.
    QTest::newRow("37: first page full, total alone on page 2") << 37 << QList<int>{37, 0};
    // On page 1 the rows start at 33.9 mm, so 37 end at 278.1 and a 38th would end at 284.7, which
    // is too low. The total does not fit after 37 either, as it would end at 286.6.
    QTest::newRow("38: one item and the total on page 2") << 38 << QList<int>{37, 1};
    // Without the title, page 2 starts its rows at 23.3 mm: 38 end at 274.1 and the total at
    // 282.6, which still fits. A 39th row ends at 280.7 and pushes the total over.
    QTest::newRow("75: total below 38 items on page 2") << 75 << QList<int>{37, 38};
    QTest::newRow("76: 37 + 39 fill two pages, total alone on page 3") << 76 << QList<int>{37, 39, 0};
  }
  void pagesBreakAfterAFullPage() {
    QFETCH(int, items);
    QFETCH(QList<int>, perPage);
    AddItems(Numbered(items, "1-VV"));
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QCOMPARE(Last().PageCount(), perPage.size());
    // Counts on across the pages, because the running number must not restart at a page break:
    // with 38 items page 2 holds just "38".
    int number = 0;
    for (int page = 1; page <= perPage.size(); ++page) {
      const QStringList words = Words(Last(), page);
      QCOMPARE(words.count("POPIS PISAMA POSTA 24680 VORANJE 7"), page == 1 ? 1 : 0);
      QCOMPARE(words.count("RED.BR."), 1);
      QCOMPARE(words.count("BROJ PISMA"), 1);
      QCOMPARE(words.count("PRIJEMNI BROJ"), 1);
      QCOMPARE(words.count(Today()), 1);
      QCOMPARE(ItemsOfKind(Last(), page, TDrawItem::Ellipse), 1);
      QStringList expected;
      for (int i = 0; i < perPage[page - 1]; ++i)
        expected << QString::number(++number);
      QCOMPARE(RunningNumbers(page), expected);
      const bool last = page == perPage.size();
      QCOMPARE(words.count("UKUPNO:"), last ? 1 : 0);
    }
    // The column captions head a further page at 12.7 + 2.1 mm; its first row follows at 23.3 mm.
    const int lastPage = perPage.size();
    QCOMPARE(TextsAt(Last(), lastPage, 12.7 + 2.1, 12.7 + 2.1, 14.3).front().text, QString("RED.BR."));
    // Leaves out the title's 10.6 mm, which is right only because every data row ends on a further
    // page. For 38 items it gives 12.7 + 10.6 + 6.6 = 29.9 mm.
    const double totalTop = 12.7 + 10.6 + 6.6 * perPage.back();
    const std::vector<Seen> total = TextsAt(Last(), lastPage, 12.7 + 23.3, totalTop, 38.4);
    QCOMPARE(total.size(), std::size_t(1));
    QCOMPARE(total.front().text, QString::number(items));
    QCOMPARE(TextsAt(Last(), lastPage, 12.7, totalTop, 21.4).front().text, QString("UKUPNO:"));
  }

  void aRowShowsItsNumberAndOfficeInItsCells() {
    AddItems({{"RR123456789RS", "2-CC"}});
    NAVIGATOR->PAKETI2Click();
    const double rowTop = 12.7 + 10.6 + 10.6;
    const std::vector<Seen> number = TextsAt(Last(), 1, 12.7 + 23.3, rowTop, 38.4);
    QCOMPARE(number.size(), std::size_t(1));
    QCOMPARE(number.front().text, QString("RR123456789RS"));
    // The number is centred in its cell, so its left edge depends on the real font's text width;
    // the centre, 55.2 mm, does not.
    QVERIFY(std::abs(number.front().centre() - (12.7 + 23.3 + 38.4 / 2)) < 0.01);
    QCOMPARE(TextsAt(Last(), 1, 12.7 + 63.5, rowTop, 31.8).front().text, QString("24680"));
  }

  // Each list totals its own items only, among items of every kind in counts of their own.
  void everyListTotalsItsOwnItemsOnly_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("total");
    // clang-format off
    QTest::newRow("VREDNOSNA PISMA: outgoing 1-VV")  << "VREDNOSNAPISMA2"   << 1;
    QTest::newRow("PAKETI: outgoing 2-CC")           << "PAKETI2"           << 2;
    QTest::newRow("R INO: outgoing 3-RR")            << "RINO2"             << 3;
    QTest::newRow("PE PISMA: 4-PE, blank mark")      << "PEPISMA3"          << 4;
    QTest::newRow("PE PAKETI(VAN VRECE): 4-PE, DA")  << "PEPAKETIVANVRECE2" << 5;
    // clang-format on
  }
  void everyListTotalsItsOwnItemsOnly() {
    QFETCH(QString, command);
    QFETCH(int, total);
    // An incoming 2-CC item, which the outgoing list must leave out: PAKETI still totals 2.
    std::vector<Item> items{{"RR000000099RS", "2-CC", "PETROVIC"}};
    // Starting at ten times the count keeps the numbers of the kinds apart: 10, then 20 and 21,
    // then 30 to 32.
    for (const auto& [count, kind] : {std::pair{1, "1-VV"}, {2, "2-CC"}, {3, "3-RR"}})
      for (const Item& item : Numbered(count, kind, 10 * count))
        items.push_back(item);
    for (int i = 1; i <= 5; ++i)
      items.push_back({QString("PD%1").arg(i), "4-PE", "", "DA"});
    for (int i = 1; i <= 4; ++i)
      items.push_back({QString("PE%1").arg(i), "4-PE"});
    AddItems(items);
    Choose(command);
    QCOMPARE(RunningNumbers(1).size(), total);
    QCOMPARE(Shows(Last(), 1, 12.7 + 23.3, 12.7 + 10.6 + 10.6 + total * 6.6, 38.4), QString::number(total));
  }

  // A page lists the outgoing items of its kind in the order they were registered, one changed
  // since in its place; an item without a number shows its running number and office only.
  void aPageListsItsItemsInRegistrationOrder() {
    AddItems({{"RR000000001RS", "1-VV"},
              {"RR000000002RS", "1-VV", "PETROVIC"},
              {"", "1-VV"},
              {"RR000000004RS", "2-CC"},
              {"RR000000005RS", "1-VV", "", "", 11000}});
    // Changes the office of an item already registered; the list must show 35700 and still keep
    // the item first.
    ExecRaw("PISMA.DB", "UPDATE PISMA SET PRPOSTA = 35700 WHERE BROJPOSILJKE = 'RR000000001RS'");
    NAVIGATOR->VREDNOSNAPISMA2Click();
    // Each row is drawn as number, office, running number, so the blank item leaves only "24680",
    // "2". The total is 2 for three rows because the blank number is not counted.
    QCOMPARE(Words(Last(), 1),
             (QStringList{"POPIS PISAMA POSTA 24680 VORANJE 7", "BROJ PISMA", "PRIJEMNI BROJ", "RED.BR.",
                          "RR000000001RS", "35700", "1", "24680", "2", "RR000000005RS", "11000", "3", "2",
                          "UKUPNO:", Today()}));
  }

  // The day's dispatch is one for every counter: items another desk on the same store registered
  // are on this desk's list, in registration order with its own.
  void theListHoldsTheItemsOfEveryCounter() {
    // This desk registers before and after the other one, so a list grouped by desk would come out
    // as 1, 3, 2 and fail.
    AddItems({{"RR000000001RS", "1-VV"}});
    QCOMPARE(RegisterAsOtherDesk(OTHER_DESK, "RR000000002RS", "1-VV"), QString());
    AddItems({{"RR000000003RS", "1-VV"}});
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QCOMPARE(Words(Last(), 1),
             (QStringList{"POPIS PISAMA POSTA 24680 VORANJE 7", "BROJ PISMA", "PRIJEMNI BROJ", "RED.BR.",
                          "RR000000001RS", "24680", "1", "RR000000002RS", "24680", "2", "RR000000003RS",
                          "24680", "3", "3", "UKUPNO:", Today()}));
  }

  void anEmptyListIsOnePageWithTheCircleAndTheDate() {
    AddItems({{"RR000000001RS", "1-VV", "PETROVIC"}, {"RR000000002RS", "2-CC"}});
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QCOMPARE(Last().PageCount(), 1);
    // Both items are filtered out, and with no rows the title, captions and total are not printed
    // either.
    QCOMPARE(Words(Last(), 1), QStringList{Today()});
    QCOMPARE(ItemsOfKind(Last(), 1, TDrawItem::Ellipse), 1);
    const Seen date = TextsOf(Last(), 1).front();
    QCOMPARE(date.left, 33.9);
    QCOMPARE(date.top, 4.2);
  }

  void anItemWithABlankNumberIsListedButNotCounted() {
    AddItems({{"RR000000001RS", "3-RR"}, {"", "3-RR"}, {"RR000000003RS", "3-RR"}});
    NAVIGATOR->RINO2Click();
    QCOMPARE(RunningNumbers(1), (QStringList{"1", "2", "3"}));
    const double secondRow = 12.7 + 10.6 + 10.6 + 6.6;
    QVERIFY(TextsAt(Last(), 1, 12.7 + 23.3, secondRow, 38.4).empty());
    // The total stands below three rows, at 53.7 mm, though it reads 2: a blank number takes up a
    // row.
    const double totalTop = 12.7 + 10.6 + 10.6 + 3 * 6.6;
    QCOMPARE(TextsAt(Last(), 1, 12.7 + 23.3, totalTop, 38.4).front().text, QString("2"));
  }

  void thePeCommandsSelectByTheMarkOnly_data() {
    QTest::addColumn<bool>("outsideBags");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("PE PISMA: blank mark, outgoing or incoming") << false << QStringList{"PE1", "PE2"};
    QTest::newRow("PE PAKETI(VAN VRECE): mark DA") << true << QStringList{"PE3"};
  }
  void thePeCommandsSelectByTheMarkOnly() {
    QFETCH(bool, outsideBags);
    QFETCH(QStringList, listed);
    // PE2 has a recipient and is still listed, while PE4, marked NE, belongs to neither list.
    AddItems({{"PE1", "4-PE"},
              {"PE2", "4-PE", "MARKOVIC"},
              {"PE3", "4-PE", "", "DA"},
              {"PE4", "4-PE", "", "NE"},
              {"VV1", "1-VV"}});
    if (outsideBags)
      NAVIGATOR->PEPAKETIVANVRECE2Click();
    else
      NAVIGATOR->PEPISMA3Click();
    QStringList numbers;
    // VV is let through as well, so that an item of another kind on the list would make the
    // comparison fail.
    for (const QString& word : Words(Last(), 1))
      if (word.startsWith("PE") || word.startsWith("VV")) numbers << word;
    QCOMPARE(numbers, listed);
    QVERIFY(Words(Last(), 1).contains(QString::number(listed.size())));
  }

  void runningNumbersRestartForThePrintedCopy() {
    AddItems(Numbered(40, "1-VV"));
    const QString pdf = folder->Path() + "/copy.pdf";
    POPIS->PrinterSettings.OutputFileName = pdf;
    TPreparedDocument printed;
    // Runs while the preview is open, so the same report is gone through again for the printout
    // and once more for the copy; each pass must start at the first row and number 1.
    preview->whileOpen = [&](TQuickRep& report) {
      report.Print();
      printed = report.Prepare();
    };
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QCOMPARE(RunningNumbers(1).front(), QString("1"));
    QCOMPARE(printed.PageCount(), 2);
    QCOMPARE(Words(printed, 1), Words(Last(), 1));
    QCOMPARE(Words(printed, 2), Words(Last(), 2));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The character after "Page" must not be an s, which keeps the "/Pages" tree node out of the
    // count. Latin-1 turns each byte into one character, so binary data cannot upset the reading.
    QCOMPARE(QString::fromLatin1(file.readAll()).count(QRegularExpression("/Type\\s*/Page[^s]")), 2);
  }

  void theDateIsTheDayOfPreparation() {
    AddItems(Numbered(1, "1-VV"));
    NAVIGATOR->VREDNOSNAPISMA2Click();
    // Moves the clock past midnight with the same form still alive, so a date kept from its
    // creation or from the first list would fail.
    clock->Set(QDateTime(QDate(2026, 3, 6), QTime(0, 5)));
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QVERIFY(Words(Last(), 1).contains(DateToStr(QDate(2026, 3, 6))));
  }

  void aMissingTableStopsTheCommandBeforeThePreview() {
    // The forms already exist here, so the error has to come out of the command itself, before any
    // page reaches the preview.
    RemoveTable("PISMA.DB");
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, NAVIGATOR->VREDNOSNAPISMA2Click());
    QVERIFY(preview->documents.empty());
  }
};

POSTDESK_TEST_MAIN(TestItemList)
#include "Test_itemlist.moc"
