/*
 * Drives the item entry window and its kind chooser as a clerk would, by keys, clicks and window
 * changes, and checks what reaches the PISMA table, the list, the count and the focus. A test
 * creates its own Desk, usually picks a kind with ChooseForDispatch, types into whatever has the
 * focus, then compares the raw rows from Items with what the window shows. The forms are reached
 * through global pointers that CreateDesk fills, so a Desk must exist before they are used. The
 * kind and date come from the chooser at the moment an item is stored, which is why many tests
 * switch between the two windows in the middle of an entry.
 */
#include "support/Choosers.h"
#include "support/DeskDrive.h"

#include "app/Unit1.h"
#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"
#include "platform/db/EDatabaseError.h"
#include "platform/ui/Design.h"
#include "store/ServerLink.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

namespace {

// The box text expected for a bad item number and for a bad office code alike. Tests compare it
// with the whole list of shown texts, so a second box would fail them too.
const QString refused = "NIJE UPISAN ILI JE BROJ NEKOREKTAN";

// Every key of the text ('\r' is Enter) queued in the window system's queue, each for the window
// that has the focus when it is handled, then handled.
void QueueInWindowSystem(const QString& text) {
  // Qt's key codes for letters and digits equal their upper-case Latin codes, so 'r' and 'R' both
  // give Key_R while the text keeps the case typed. A number of 13 characters with three Enters
  // makes 16 presses and 16 releases. Delivery is asynchronous by template argument, so the keys
  // wait in the queue even while the synchronous mode is switched on.
  for (const QChar c : text) {
    const int key = c == u'\r' ? int(Qt::Key_Return) : int(c.toUpper().unicode());
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
          nullptr, type, key, Qt::NoModifier, c == u'\r' ? QString() : QString(c));
  }
  QCoreApplication::processEvents();
}

// Number, Enter, Enter (accepting the office code), Enter on UNOS.
void Register(const QString& number) {
  // The focus must be in DBEdit4 at the start. The first Enter moves to DBEdit5, which fills with
  // the served code 24680, the second to BitBtn1, and the third presses it. After a stored or a
  // refused item the focus is in DBEdit4 again, so calls can follow one another; when storing
  // fails with an error it stays on BitBtn1.
  Type(number);
  Press(Qt::Key_Return);
  Press(Qt::Key_Return);
  Press(Qt::Key_Return);
}

// Number and office code of every listed item.
QStringList ListShown() {
  // Reads the grid's texts, not the table, so an office code appears as "24680" here and as
  // "24680.0" in Items.
  return GridRows(KARTOVANJE->DBGrid1, {0, 1});
}

} // namespace

// Qt Test runs the private slots, and calls a slot ending in _data first to fill the table from
// which its partner is run once per row. A failed check returns from the slot at once; the Desk's
// destructor then still destroys the forms, so the next test starts with new ones.
class TestKartovanje : public QObject {
  Q_OBJECT

private slots:
  // Bounds are in design units and pass through Scaled before the comparison. The visible column
  // holds for kind 1-VV, where the check box for items outside the bag is hidden; with 4-PE it
  // would be shown.
  void theLayoutIsTheStoredOne_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<bool>("visible");
    QTest::newRow("Label4") << "Label4" << QRect(8, 32, 97, 17) << true;
    QTest::newRow("DBEdit4") << "DBEdit4" << QRect(112, 32, 161, 23) << true;
    QTest::newRow("Label5") << "Label5" << QRect(8, 56, 97, 17) << true;
    QTest::newRow("DBEdit5") << "DBEdit5" << QRect(112, 56, 161, 23) << true;
    QTest::newRow("Label3") << "Label3" << QRect(40, 136, 105, 21) << true;
    QTest::newRow("DBEdit3") << "DBEdit3" << QRect(160, 136, 81, 23) << true;
    QTest::newRow("DBCheckBox1") << "DBCheckBox1" << QRect(312, 136, 193, 25) << false;
    QTest::newRow("DBGrid1") << "DBGrid1" << QRect(8, 184, 265, 129) << true;
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(8, 320, 121, 41) << true;
    QTest::newRow("BitBtn2") << "BitBtn2" << QRect(136, 320, 121, 41) << true;
    QTest::newRow("Label1") << "Label1" << QRect(320, 16, 97, 17) << false;
    QTest::newRow("DBEdit1") << "DBEdit1" << QRect(424, 16, 161, 23) << false;
    QTest::newRow("Label2") << "Label2" << QRect(320, 40, 97, 17) << false;
    QTest::newRow("DBEdit2") << "DBEdit2" << QRect(424, 40, 161, 23) << false;
  }
  void theLayoutIsTheStoredOne() {
    QFETCH(QString, control);
    QFETCH(QRect, bounds);
    QFETCH(bool, visible);
    Desk desk;
    // Built after the Desk, because the controls exist only once the forms are created. A row name
    // missing from this map makes at() throw.
    const std::map<QString, QWidget*> controls{
        {"Label4", KARTOVANJE->Label4},           {"DBEdit4", KARTOVANJE->DBEdit4},
        {"Label5", KARTOVANJE->Label5},           {"DBEdit5", KARTOVANJE->DBEdit5},
        {"Label3", KARTOVANJE->Label3},           {"DBEdit3", KARTOVANJE->DBEdit3},
        {"DBCheckBox1", KARTOVANJE->DBCheckBox1}, {"DBGrid1", KARTOVANJE->DBGrid1},
        {"BitBtn1", KARTOVANJE->BitBtn1},         {"BitBtn2", KARTOVANJE->BitBtn2},
        {"Label1", KARTOVANJE->Label1},           {"DBEdit1", KARTOVANJE->DBEdit1},
        {"Label2", KARTOVANJE->Label2},           {"DBEdit2", KARTOVANJE->DBEdit2}};
    QWidget* widget = controls.at(control);
    QCOMPARE(widget->geometry(), Scaled(bounds));
    // Visibility can be read only after the window is shown, since isVisible() is false for a
    // child of a hidden window. The bounds are compared before that, as created.
    ChooseForDispatch("1-VV");
    QCOMPARE(widget->isVisible(), visible);
  }

  // Looks at the forms before a kind is chosen: captions still hold their stored texts, even the
  // "Label2" that later becomes a date, the count is blank instead of "0", and Table1 is browsing,
  // not inserting.
  void theWindowsStartAsStored() {
    Desk desk;
    QCOMPARE(KARTOVANJEUNOS->Caption(), QString("UNOS ZA KARTOVANJE"));
    QCOMPARE(KARTOVANJEUNOS->Label2->Caption(), QString("Label2"));
    QCOMPARE(KARTOVANJEUNOS->ComboBox1->Text(), QString());
    QCOMPARE(KARTOVANJEUNOS->ComboBox1->count(), 5);
    QCOMPARE(KARTOVANJE->Caption(), QString("KARTOVANJE"));
    QCOMPARE(KARTOVANJE->DBCheckBox1->text(), QString("PE PAKETI(VAN VRECE)"));
    QCOMPARE(KARTOVANJE->BitBtn1->Caption(), QString("UNOS"));
    QCOMPARE(KARTOVANJE->BitBtn2->Caption(), QString("BRISI"));
    QVERIFY(!KARTOVANJE->BitBtn1->icon().isNull());
    QVERIFY(!KARTOVANJE->BitBtn2->icon().isNull());
    QCOMPARE(KARTOVANJE->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QString("BROJPOSILJKE"));
    QCOMPARE(KARTOVANJE->DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), QString("PRPOSTA"));
    QCOMPARE(KARTOVANJE->DBGrid1->horizontalHeader()->sectionSize(0), Scaled(138));
    QCOMPARE(KARTOVANJE->DBGrid1->horizontalHeader()->sectionSize(1), Scaled(100));
    QCOMPARE(KARTOVANJE->DBEdit3->Text(), QString());
    QVERIFY(KARTOVANJE->DBEdit3->isReadOnly());
    QCOMPARE(KARTOVANJE->Table1->State(), TDataSetState::dsBrowse);
  }

  // Three Returns belong to one item: leave the number, accept the office code, press UNOS. The
  // focus has to be back in the number field before the next number's first key, or the following
  // items would land in the wrong fields.
  void aBurstOfScannedNumbersLandsFieldByField() {
    Desk desk;
    ChooseForDispatch("1-VV");
    Burst("RR000000001RS\r\r\rRR000000002RS\r\r\rRR000000003RS\r\r\r");
    QCOMPARE(Items("BROJPOSILJKE, PRPOSTA"),
             (QStringList{"RR000000001RS|24680.0", "RR000000002RS|24680.0", "RR000000003RS|24680.0"}));
    QVERIFY(desk.dialogs.shown.empty());
  }

  // A scanner set to one Return sends the next number while the office field has the focus; an
  // office code has five digits, so the item is refused before anything is stored.
  void theOfficeFieldTakesNoItemNumber_data() {
    // An empty stored list also tells the test to expect one refusal box. In the first row 35700
    // replaces the served 24680; in the second, 357001 has one digit too many. The last row has
    // three Returns in all, as many as one item takes, but spread over three numbers.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("stored");
    // clang-format off
    QTest::newRow("another office code")    << "RR000000001RS\r35700\r\r"  << QStringList{"RR000000001RS|35700.0"};
    QTest::newRow("six digits")             << "RR000000001RS\r357001\r\r" << QStringList{};
    QTest::newRow("a scanner's one Return") << "RR000000001RS\rRR000000002RS\rRR000000003RS\r" << QStringList{};
    // clang-format on
  }
  void theOfficeFieldTakesNoItemNumber() {
    QFETCH(QString, keys);
    QFETCH(QStringList, stored);
    Desk desk;
    ChooseForDispatch("1-VV");
    Burst(keys);
    QCOMPARE(Items("BROJPOSILJKE, PRPOSTA"), stored);
    QCOMPARE(desk.dialogs.Texts(), stored.isEmpty() ? QStringList{refused} : QStringList{});
  }

  // The burst waits in the window system's own queue, as a display delivers a scanner's keys to
  // a busy program, and the refusal box is the real one. The box is made active as it is shown
  // (other events of the window system are taken at once), so a key handled after that goes to it.
  void keysTypedAheadNeverAnswerTheRefusalBox() {
    Desk desk;
    ChooseForDispatch("1-VV");
    // Takes the scripted boxes away so that a real QMessageBox opens; they are put back once it
    // has been answered.
    SetDialogs(nullptr);
    QWindowSystemInterface::setSynchronousWindowSystemEvents(true);
    // The synchronous setting is global to the process, so the guard resets it even when a check
    // below returns early.
    const auto asBefore =
        qScopeGuard([] { QWindowSystemInterface::setSynchronousWindowSystemEvents(false); });
    QString text;
    bool stayed = false, answered = false;
    QTimer watch;
    watch.setInterval(5);
    // A timer does the watching because it also fires inside an event loop run by the box itself,
    // while QueueInWindowSystem is still waiting for its processEvents call to return.
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      // Stopped before anything else, because Settle and qWait below run events and would let the
      // timer enter this code again. The text is copied now, as the box may be gone by the time it
      // is compared.
      watch.stop();
      text = box->text();
      // Gives the keys still queued behind the refused number their chance to reach the box;
      // stayed records that they did not close it.
      Settle();
      stayed = box->isVisible();
      // Waits a little past the box's quiet time. A Return after that must close it, so the test
      // fails both if old keys answer the box and if it ignores the clerk.
      QTest::qWait(BoxQuietMilliseconds + 50);
      QTest::keyClick(box->windowHandle(), Qt::Key_Return); // the clerk's key after the box appeared
      answered = !box->isVisible();
    });
    watch.start();
    // The first number has 13 characters and is stored. "RR00002" has 7 and brings the box. The
    // third number is typed ahead of the box, so it must be neither stored nor left in the number
    // field, which is why the test looks for a "3" there.
    QueueInWindowSystem("RR000000001RS\r\r\rRR00002\r\r\rRR000000003RS\r\r\r");
    QTRY_VERIFY(answered);
    SetDialogs(&desk.dialogs);
    QCOMPARE(text, refused);
    QVERIFY(stayed);
    QCOMPARE(Items("BROJPOSILJKE"), QStringList{"RR000000001RS"});
    QVERIFY(!KARTOVANJE->DBEdit4->Text().contains("3"));
  }

  // The chooser reacts while the text is typed, without Enter. "1-V" is only the start of a code
  // and must leave the entry window hidden; the second "V" completes "1-VV" and opens it with an
  // empty number field focused.
  void aKindCodeTypedIntoTheChooserActsOnlyWhenWhole() {
    Desk desk;
    NAVIGATOR->UNOS2->trigger();
    QVERIFY(QTest::qWaitForWindowActive(KARTOVANJEUNOS));
    KARTOVANJEUNOS->ComboBox1->setFocus();
    Type("1-V");
    QCOMPARE(KARTOVANJEUNOS->ComboBox1->Text(), QString("1-V"));
    QCOMPARE(Application->ActiveForm(), KARTOVANJEUNOS);
    QVERIFY(!KARTOVANJE->isVisible());
    Type("V");
    QVERIFY(QTest::qWaitForWindowActive(KARTOVANJE));
    Settle();
    QCOMPARE(KARTOVANJE->Caption(), QString("VREDNOSNA PISMA"));
    QCOMPARE(Focused(), KARTOVANJE->DBEdit4);
    QCOMPARE(KARTOVANJE->DBEdit4->Text(), QString());
  }

  // Picking the same kind a second time must act like a first choice. A reaction to changed text
  // alone would not be enough here, since the clerk picks the 2-CC chosen before.
  void pickingTheKindAlreadyShownBringsTheWindowBack() {
    Desk desk;
    ChooseForDispatch("2-CC");
    KARTOVANJE->Close();
    Settle();
    QCOMPARE(Application->ActiveForm(), KARTOVANJEUNOS);
    Pick(KARTOVANJEUNOS->ComboBox1, "2-CC");
    QVERIFY(QTest::qWaitForWindowActive(KARTOVANJE));
    QCOMPARE(KARTOVANJE->Caption(), QString("PAKETI"));
  }

  void theChooserShowsTodayAndNamesTheWindowAfterTheKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("1-VV") << "1-VV"
                          << "VREDNOSNA PISMA";
    QTest::newRow("2-CC") << "2-CC"
                          << "PAKETI";
    QTest::newRow("3-RR") << "3-RR"
                          << "R INO";
    QTest::newRow("4-PE") << "4-PE"
                          << "POST EKSPRES";
    QTest::newRow("5-R UPS") << "5-R UPS"
                             << "R UPS";
  }
  void theChooserShowsTodayAndNamesTheWindowAfterTheKind() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    Desk desk;
    ChooseForDispatch(kind);
    // Both the edit field and the label take the day from the Desk's fixed clock, so the texts do
    // not depend on the day the test is run.
    QCOMPARE(KARTOVANJEUNOS->Edit1->Text(), QString("15.03.2024"));
    QCOMPARE(KARTOVANJEUNOS->Label2->Caption(), QString("15.03.2024"));
    QCOMPARE(KARTOVANJE->Caption(), caption);
    QCOMPARE(KARTOVANJE->DBEdit3->Text(), QString("0"));
    QCOMPARE(Focused(), KARTOVANJE->DBEdit4);
    // The table is already inserting, so the clerk can type a number at once; "0" is the count for
    // a kind with no items.
    QCOMPARE(KARTOVANJE->Table1->State(), TDataSetState::dsInsert);
  }

  void numberEnterEnterEnterRegistersOneItem() {
    Desk desk;
    ChooseForDispatch("1-VV");
    Type("RR123456789RS");
    Press(Qt::Key_Return);
    QCOMPARE(Focused(), KARTOVANJE->DBEdit5);
    QCOMPARE(KARTOVANJE->DBEdit5->Text(), QString("24680"));
    Press(Qt::Key_Return);
    QCOMPARE(Focused(), KARTOVANJE->BitBtn1);
    Press(Qt::Key_Return);
    // The fields are number, kind, date, office code, PRIMALAC and the mark for items outside the
    // bag. The last two stay null because nothing was entered for them.
    QCOMPARE(Items(), QStringList{"RR123456789RS|1-VV|2024-03-15|24680.0|<null>|<null>"});
    QCOMPARE(ListShown(), QStringList{"RR123456789RS|24680"});
    QCOMPARE(KARTOVANJE->DBGrid1->currentIndex().row(), 0);
    QCOMPARE(KARTOVANJE->DBEdit3->Text(), QString("1"));
    QCOMPARE(Focused(), KARTOVANJE->DBEdit4);
    QCOMPARE(KARTOVANJE->DBEdit4->Text(), QString());
    QCOMPARE(KARTOVANJE->DBEdit5->Text(), QString());
    QVERIFY(desk.dialogs.shown.empty());
    Register("RR000000002RS");
    QCOMPARE(Items("BROJPOSILJKE").size(), 2);
    QCOMPARE(KARTOVANJE->DBEdit3->Text(), QString("2"));
  }

  // Only the length counts, and blanks count as characters: "RR 1234 567 S" is 2+1+4+1+3+1+1 = 13
  // and is stored, as are 13 blanks. Numbers of 12 or 14 characters and an empty field are
  // refused.
  void onlyANumberOfThirteenCharactersIsStored_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("stored");
    QTest::newRow("12 characters") << "RR12345678RS" << false;
    QTest::newRow("13 characters") << "RR123456789RS" << true;
    QTest::newRow("14 characters") << "RR1234567890RS" << false;
    QTest::newRow("none") << "" << false;
    QTest::newRow("13 with blanks") << "RR 1234 567 S" << true;
    QTest::newRow("13 blanks") << "             " << true;
  }
  void onlyANumberOfThirteenCharactersIsStored() {
    QFETCH(QString, number);
    QFETCH(bool, stored);
    // An item of the same kind is stored beforehand, so a refusal must leave the count at 1, not
    // merely at zero, and a stored number must raise it to 2.
    Desk desk({"INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) VALUES ('RR000000001RS', '2-CC', 24680)"});
    ChooseForDispatch("2-CC");
    Register(number);
    QCOMPARE(desk.dialogs.Texts(), stored ? QStringList() : QStringList{refused});
    QStringList expected{"RR000000001RS|2-CC"};
    if (stored) expected << number + "|2-CC";
    QCOMPARE(Items("BROJPOSILJKE, VRSTA"), expected);
    QCOMPARE(KARTOVANJE->DBEdit3->Text(), stored ? QString("2") : QString("1"));
    QCOMPARE(ListShown().size(), stored ? 2 : 1);
    QCOMPARE(Focused(), KARTOVANJE->DBEdit4);
    QCOMPARE(KARTOVANJE->DBEdit4->Text(), QString());
    QCOMPARE(KARTOVANJE->DBEdit5->Text(), QString());
    // Stored or refused, the window ends with a fresh, unmodified row in insert state. A refused
    // number is thus thrown away and has to be typed again.
    QCOMPARE(KARTOVANJE->Table1->State(), TDataSetState::dsInsert);
    QVERIFY(!KARTOVANJE->Table1->Modified());
  }

  void smallLettersAreStoredInCapitals() {
    Desk desk;
    ChooseForDispatch("3-RR");
    Type("rr123456789rs");
    // Checked before Enter, so the capitals must appear while typing and not just when the row is
    // stored.
    QCOMPARE(KARTOVANJE->DBEdit4->Text(), QString("RR123456789RS"));
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    QCOMPARE(Items("BROJPOSILJKE"), QStringList{"RR123456789RS"});
  }

  void enteringTheOfficeFieldPutsTheServedOfficeBack() {
    Desk desk;
    ChooseForDispatch("1-VV");
    Type("RR123456789RS");
    Press(Qt::Key_Return);
    // The letter is dropped and the digits replace the served code, giving 11000. Going back to
    // the number field and entering this one again discards 11000 for 24680, so a different office
    // code counts only if UNOS follows without a new visit to the field.
    Type("11a000");
    QCOMPARE(KARTOVANJE->DBEdit5->Text(), QString("11000"));
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(Focused(), KARTOVANJE->DBEdit4);
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), KARTOVANJE->DBEdit5);
    QCOMPARE(KARTOVANJE->DBEdit5->Text(), QString("24680"));
    Type("35700");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    QCOMPARE(Items("PRPOSTA"), QStringList{"35700.0"});
    // Entering by mouse refills the code just as entering by Tab or Enter does.
    Click(KARTOVANJE->DBEdit5);
    QCOMPARE(KARTOVANJE->DBEdit5->Text(), QString("24680"));
  }

  void anItemWithoutOfficeCodeIsCountedButNotListed() {
    Desk desk;
    ChooseForDispatch("1-VV");
    Type("RR123456789RS");
    // A click on UNOS straight from the number field skips the office field, so its code is never
    // filled in and null is stored. The count includes such an item while the list leaves it out,
    // so the two can differ.
    Click(KARTOVANJE->BitBtn1);
    QCOMPARE(Items("BROJPOSILJKE, PRPOSTA"), QStringList{"RR123456789RS|<null>"});
    QCOMPARE(KARTOVANJE->DBEdit3->Text(), QString("1"));
    QCOMPARE(ListShown(), QStringList());
  }

  // The mark has three stored values: null when never touched, DA when ticked, NE when ticked and
  // cleared. An untouched box looks the same as a cleared one at first, so the screen alone does
  // not tell null from NE.
  void theOutsideBagMarkIsStoredAsClicked_data() {
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("stored");
    QTest::newRow("never clicked") << 0 << "<null>";
    QTest::newRow("ticked") << 1 << "DA";
    QTest::newRow("ticked and cleared") << 2 << "NE";
  }
  void theOutsideBagMarkIsStoredAsClicked() {
    QFETCH(int, clicks);
    QFETCH(QString, stored);
    Desk desk;
    ChooseForDispatch("4-PE");
    QVERIFY(KARTOVANJE->DBCheckBox1->isVisible());
    QCOMPARE(KARTOVANJE->DBCheckBox1->checkState(), Qt::Unchecked);
    Type("EE123456789RS");
    QCOMPARE(KARTOVANJE->DBCheckBox1->checkState(), Qt::Unchecked);
    for (int i = 0; i < clicks; ++i)
      Click(KARTOVANJE->DBCheckBox1);
    // The clicks moved the focus to the check box, and the three Enters work only from the number
    // field.
    KARTOVANJE->DBEdit4->setFocus();
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    QCOMPARE(Items("VRSTA, \"VAN VRECE\""), QStringList{"4-PE|" + stored});
    // The next row's mark is null, which the box now shows as partially checked, unlike the plain
    // unchecked state after the first choice of the kind.
    QCOMPARE(KARTOVANJE->DBCheckBox1->checkState(), Qt::PartiallyChecked);
  }

  // Choosing the kind again keeps the row being entered, and the check box shows its mark.
  void aKeptRowShowsTheMarkItHolds_data() {
    // With no clicks the box goes from unchecked to partially checked when the kind is chosen
    // again, because it then shows the null in the row. The stored values must be the same as
    // without the second choice.
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("stored");
    // clang-format off
    QTest::newRow("never clicked")      << 0 << int(Qt::PartiallyChecked) << "<null>";
    QTest::newRow("ticked")             << 1 << int(Qt::Checked)          << "DA";
    QTest::newRow("ticked and cleared") << 2 << int(Qt::Unchecked)        << "NE";
    // clang-format on
  }
  void aKeptRowShowsTheMarkItHolds() {
    QFETCH(int, clicks);
    QFETCH(int, shown);
    QFETCH(QString, stored);
    Desk desk;
    ChooseForDispatch("4-PE");
    Type("EE123456789RS");
    for (int i = 0; i < clicks; ++i)
      Click(KARTOVANJE->DBCheckBox1);
    ChooseForDispatch("4-PE");
    QCOMPARE(KARTOVANJE->DBEdit4->Text(), QString("EE123456789RS"));
    QCOMPARE(int(KARTOVANJE->DBCheckBox1->checkState()), shown);
    // The number is still in the field, so the three Enters are sent alone; Register would type it
    // a second time.
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    QCOMPARE(Items("VRSTA, \"VAN VRECE\""), QStringList{"4-PE|" + stored});
  }

  // Changing from 4-PE to 1-VV leaves the check box visible and working, so a 1-VV item can be
  // stored with DA. Closing the window and choosing another kind is what hides it.
  void theMarkStaysOnScreenUntilTheWindowIsClosed() {
    Desk desk;
    ChooseForDispatch("4-PE");
    ChooseForDispatch("1-VV");
    QVERIFY(KARTOVANJE->DBCheckBox1->isVisible());
    // Four Tabs go from the number field over the office code, UNOS and BRISI to the count; a
    // fifth reaches the check box.
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), KARTOVANJE->DBEdit3);
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), KARTOVANJE->DBCheckBox1);
    Click(KARTOVANJE->DBCheckBox1);
    KARTOVANJE->DBEdit4->setFocus();
    Register("RR123456789RS");
    QCOMPARE(Items("VRSTA, \"VAN VRECE\""), QStringList{"1-VV|DA"});
    KARTOVANJE->Close();
    Settle();
    ChooseForDispatch("2-CC");
    QVERIFY(!KARTOVANJE->DBCheckBox1->isVisible());
  }

  // With 1-VV the check box is hidden and drops out of the walk, so the grid follows DBEdit3. The
  // count field is read-only but still takes the focus.
  void theClerkMeetsTheStoredTabOrder() {
    Desk desk;
    ChooseForDispatch("1-VV");
    const std::map<QWidget*, QString> names{
        {KARTOVANJE->DBGrid1, "DBGrid1"}, {KARTOVANJE->DBEdit4, "DBEdit4"}, {KARTOVANJE->DBEdit5, "DBEdit5"},
        {KARTOVANJE->BitBtn1, "BitBtn1"}, {KARTOVANJE->BitBtn2, "BitBtn2"}, {KARTOVANJE->DBEdit3, "DBEdit3"}};
    KARTOVANJE->DBEdit4->setFocus();
    QCOMPARE(TabWalk(names, 6),
             (QStringList{"DBEdit4", "DBEdit5", "BitBtn1", "BitBtn2", "DBEdit3", "DBGrid1"}));
  }

  void aDateTypedIntoTheChooserAppliesUntilTheChooserIsActivatedAgain() {
    Desk desk;
    ChooseForDispatch("1-VV");
    // The chooser has to be activated before the date is typed, because activating it puts today
    // back.
    Activate(KARTOVANJEUNOS);
    KARTOVANJEUNOS->Edit1->selectAll();
    KARTOVANJEUNOS->Edit1->setFocus();
    Type("14.03.2024");
    QCOMPARE(KARTOVANJEUNOS->Label2->Caption(), QString("14.03.2024"));
    Activate(KARTOVANJE);
    // Two items show that the typed date outlasts a single registration. Activating the entry
    // window does not reset it; activating the chooser does, so the third item gets the 15th.
    Register("RR000000001RS");
    Register("RR000000002RS");
    Activate(KARTOVANJEUNOS);
    QCOMPARE(KARTOVANJEUNOS->Edit1->Text(), QString("15.03.2024"));
    Activate(KARTOVANJE);
    Register("RR000000003RS");
    QCOMPARE(
        Items("BROJPOSILJKE, DATUM"),
        (QStringList{"RR000000001RS|2024-03-14", "RR000000002RS|2024-03-14", "RR000000003RS|2024-03-15"}));
  }

  void aDateThatIsNoDateKeepsTheRowBeingEntered() {
    Desk desk;
    ChooseForDispatch("1-VV");
    // Set from code, without activating the chooser, so the entry window keeps the focus and
    // today's date is not put back. The date is read when the item is stored, and there is no
    // month 13.
    KARTOVANJEUNOS->Edit1->SetText("32.13.2024");
    Register("RR000000001RS");
    QCOMPARE(desk.dialogs.Errors(), QStringList{"'32.13.2024' is not a valid date"});
    QCOMPARE(Items(), QStringList());
    QCOMPARE(KARTOVANJE->Table1->State(), TDataSetState::dsInsert);
    QCOMPARE(KARTOVANJE->DBEdit4->Text(), QString("RR000000001RS"));
    KARTOVANJEUNOS->Edit1->SetText("15.03.2024");
    // One click is enough: the row kept its number, and only the date had to be corrected.
    KARTOVANJE->BitBtn1->click();
    QCOMPARE(Items("BROJPOSILJKE, DATUM"), QStringList{"RR000000001RS|2024-03-15"});
  }

  // Another session holds the items' table locked: the registration gives up after the desk's
  // wait, while the lock is still held, with a box naming it; the row being entered keeps its
  // texts, and posted again once the lock is let go it is stored once.
  void aLockedTableFailsTheRegistrationWithABoxAndPostingAgainStoresOnce() {
    if (!TestStore::OnServer()) QSKIP("a lock another session holds on a server table");
    Desk desk;
    ChooseForDispatch("1-VV");
    // A second connection to the same server plays the other session. Its lock lasts as long as
    // its transaction, until the Rollback below.
    ServerLink holder(CurrentTestStore()->Server());
    QVERIFY(holder.Begin().Ok());
    QVERIFY(holder.RunScript("LOCK \"PISMA\"").Ok());
    // The cursor while the desk waits, and once it gave up.
    const std::function<void(bool)> shown = ServerWaitSignal();
    std::optional<Qt::CursorShape> waiting;
    // The replacement calls the signal it replaces first, so that the cursor is really changed
    // before its shape is read. ArrowCursor stands for "no override cursor", which makes the
    // comparison with WaitCursor fail.
    SetServerWaitSignal([&](bool wait) {
      shown(wait);
      if (wait)
        waiting = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    });
    // Declared after shown and waiting, so it is destroyed before them and the signal is never
    // left holding references to dead locals, even when a check returns early.
    const auto restore = qScopeGuard([&] { SetServerWaitSignal(shown); });
    Register("RR000000001RS");
    QCOMPARE(waiting, std::optional(Qt::WaitCursor));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // Collected before the lock is released, so an error can only come from the wait itself.
    const QStringList errors = desk.dialogs.Errors();
    QVERIFY(holder.InTransaction()); // the desk gave up before the lock was let go
    QVERIFY(holder.Rollback().Ok());
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.front().startsWith("Table PISMA is locked by another session; waited 4.5 s"),
             qPrintable(errors.front()));
    QCOMPARE(KARTOVANJE->Table1->State(), TDataSetState::dsInsert);
    QCOMPARE(KARTOVANJE->DBEdit4->Text(), QString("RR000000001RS"));
    QCOMPARE(Focused(), KARTOVANJE->BitBtn1);
    // The focus stayed on UNOS and the row kept its texts, so a single Return posts it again. The
    // error count must remain 1 and the number must be stored once.
    Press(Qt::Key_Return);
    QCOMPARE(desk.dialogs.Errors().size(), 1);
    QCOMPARE(Items("BROJPOSILJKE"), QStringList{"RR000000001RS"});
    QCOMPARE(ListShown(), QStringList{"RR000000001RS|24680"});
  }

  // An unknown kind such as 9-XX is not refused. While it is typed, the caption, list and count
  // stay with 1-VV; once an item is stored they are read for 9-XX, so the list holds that item
  // alone and the count is again 1. The caption still names the last known kind.
  void aKindTextThatIsNoCodeChangesNothingUntilAnItemIsStored() {
    Desk desk({"INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) VALUES ('RR000000001RS', '1-VV', 24680)"});
    ChooseForDispatch("1-VV");
    Activate(KARTOVANJEUNOS);
    KARTOVANJEUNOS->ComboBox1->lineEdit()->selectAll();
    KARTOVANJEUNOS->ComboBox1->setFocus();
    Type("9-XX");
    QCOMPARE(KARTOVANJEUNOS->ComboBox1->Text(), QString("9-XX"));
    QCOMPARE(Application->ActiveForm(), KARTOVANJEUNOS);
    QCOMPARE(KARTOVANJE->Caption(), QString("VREDNOSNA PISMA"));
    QCOMPARE(ListShown(), QStringList{"RR000000001RS|24680"});
    QCOMPARE(KARTOVANJE->DBEdit3->Text(), QString("1"));
    Activate(KARTOVANJE);
    Register("RR000000002RS");
    QCOMPARE(Items("BROJPOSILJKE, VRSTA"), (QStringList{"RR000000001RS|1-VV", "RR000000002RS|9-XX"}));
    QCOMPARE(ListShown(), QStringList{"RR000000002RS|24680"});
    QCOMPARE(KARTOVANJE->DBEdit3->Text(), QString("1"));
    QCOMPARE(KARTOVANJE->Caption(), QString("VREDNOSNA PISMA"));
  }

  void brisiDeletesTheSelectedRow() {
    Desk desk;
    ChooseForDispatch("1-VV");
    Register("RR000000001RS");
    Register("RR000000002RS");
    Register("RR000000003RS");
    // Rows count from zero, so this selects the second item, RR000000002RS.
    ClickCell(KARTOVANJE->DBGrid1, 1, 0);
    Click(KARTOVANJE->BitBtn2);
    QCOMPARE(Items("BROJPOSILJKE"), (QStringList{"RR000000001RS", "RR000000003RS"}));
    QCOMPARE(ListShown(), (QStringList{"RR000000001RS|24680", "RR000000003RS|24680"}));
    QCOMPARE(KARTOVANJE->DBEdit3->Text(), QString("2"));
    QVERIFY(desk.dialogs.shown.empty());
    // The clerk's next number lands in the number field, and its Enters register it.
    QCOMPARE(Focused(), KARTOVANJE->DBEdit4);
    Register("RR000000004RS");
    QCOMPARE(Items("BROJPOSILJKE"), (QStringList{"RR000000001RS", "RR000000003RS", "RR000000004RS"}));
  }

  // With the kind box emptied the item is stored with a blank kind, and the list and the count,
  // asked for the empty kind, show it.
  void anItemStoredWithAnEmptyKindIsListedAndCounted() {
    Desk desk({"INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) VALUES ('RR000000001RS', '1-VV', 24680)"});
    ChooseForDispatch("1-VV");
    Activate(KARTOVANJEUNOS);
    KARTOVANJEUNOS->ComboBox1->lineEdit()->selectAll();
    KARTOVANJEUNOS->ComboBox1->setFocus();
    Press(Qt::Key_Backspace);
    QCOMPARE(KARTOVANJEUNOS->ComboBox1->Text(), QString());
    Activate(KARTOVANJE);
    Register("RR000000002RS");
    // The 1-VV item stored beforehand must not be counted, so the "1" below can only be the item
    // with the blank kind.
    QCOMPARE(Items("BROJPOSILJKE, VRSTA"), (QStringList{"RR000000001RS|1-VV", "RR000000002RS|<null>"}));
    QCOMPARE(ListShown(), QStringList{"RR000000002RS|24680"});
    QCOMPARE(KARTOVANJE->DBEdit3->Text(), QString("1"));
  }

  // Another desk deleted the listed item and registered one where it was (with a row id of its
  // own, never the deleted one's): BRISI deletes neither, says the item was deleted, and the
  // list shows what is stored.
  void brisiOnAnItemReplacedElsewhereDeletesNothing() {
    Desk desk;
    ChooseForDispatch("1-VV");
    Register("RR000000001RS");
    Register("RR000000002RS");
    // ExecRaw goes past the desk's own tables, so the grid still shows the deleted item in its
    // second row when the clerk clicks it.
    ExecRaw("PISMA.DB", "DELETE FROM PISMA WHERE BROJPOSILJKE = 'RR000000002RS'");
    ExecRaw("PISMA.DB",
            "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) VALUES ('RR000000003RS', '1-VV', 24680)");
    ClickCell(KARTOVANJE->DBGrid1, 1, 0);
    Click(KARTOVANJE->BitBtn2);
    QCOMPARE(desk.dialogs.Errors(), QStringList{kRecordDeleted});
    QCOMPARE(Items("BROJPOSILJKE"), (QStringList{"RR000000001RS", "RR000000003RS"}));
    QCOMPARE(ListShown(), (QStringList{"RR000000001RS|24680", "RR000000003RS|24680"}));
  }

  // The rows are removed while the entry window is not in front, so activating it must read the
  // list and the count again; otherwise deleted items would stay on screen.
  void theListIsReadAgainAfterTheEndOfDay() {
    Desk desk;
    ChooseForDispatch("1-VV");
    Register("RR000000001RS");
    EndOfDay(desk);
    Activate(KARTOVANJE);
    QCOMPARE(ListShown(), QStringList());
    QCOMPARE(KARTOVANJE->DBEdit3->Text(), QString("0"));
  }

  // The list and the row being entered are separate: BRISI deletes the listed item, here without a
  // click in the grid, while the typed number stays in its field and the row stays modified.
  void brisiLeavesTheRowBeingEnteredAlone() {
    Desk desk({"INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) VALUES ('RR000000001RS', '1-VV', 24680)"});
    ChooseForDispatch("1-VV");
    Type("RR000000002RS");
    Click(KARTOVANJE->BitBtn2);
    QCOMPARE(Items("BROJPOSILJKE"), QStringList());
    QCOMPARE(KARTOVANJE->DBEdit4->Text(), QString("RR000000002RS"));
    QVERIFY(KARTOVANJE->Table1->Modified());
  }

  void brisiOnAnEmptyListIsRefused() {
    // The stored item is of another kind, so the list for 1-VV is empty although the table is not.
    // BRISI must then raise the error and leave that item alone.
    Desk desk({"INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) VALUES ('RR000000001RS', '2-CC', 24680)"});
    ChooseForDispatch("1-VV");
    Click(KARTOVANJE->BitBtn2);
    QCOMPARE(desk.dialogs.Errors(), QStringList{"Cannot perform this operation on an empty dataset"});
    QCOMPARE(Items("BROJPOSILJKE"), QStringList{"RR000000001RS"});
    QCOMPARE(KARTOVANJE->DBEdit3->Text(), QString("0"));
  }

  void anUnconfirmedRowWasStoredWithoutDateAndKindOnReturningToTheWindow_data() {
    QTest::addColumn<bool>("throughOffice");
    QTest::newRow("number typed") << false;
    QTest::newRow("number typed, office entered") << true;
  }
  // Leaving for the chooser and coming back neither stores a typed row nor drops it. The office
  // code survives if its field had been entered and is blank otherwise, and the focus returns to
  // the number field either way, so the usual three Enters finish the item with its date and kind.
  void anUnconfirmedRowWasStoredWithoutDateAndKindOnReturningToTheWindow() {
    QFETCH(bool, throughOffice);
    Desk desk;
    ChooseForDispatch("1-VV");
    Type("RR123456789RS");
    if (throughOffice) Press(Qt::Key_Return);
    Activate(KARTOVANJEUNOS);
    Activate(KARTOVANJE);
    QCOMPARE(Items(), QStringList());
    QCOMPARE(KARTOVANJE->Table1->State(), TDataSetState::dsInsert);
    QCOMPARE(KARTOVANJE->DBEdit4->Text(), QString("RR123456789RS"));
    QCOMPARE(KARTOVANJE->DBEdit5->Text(), throughOffice ? QString("24680") : QString());
    QCOMPARE(Focused(), KARTOVANJE->DBEdit4);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    QCOMPARE(Items(), QStringList{"RR123456789RS|1-VV|2024-03-15|24680.0|<null>|<null>"});
  }

  // A kept row gets no exemption from the length check: "RR1" has 3 characters and is refused when
  // UNOS is clicked, after which the field is empty.
  void anUnconfirmedShortNumberIsStillRefusedAfterReturning() {
    Desk desk;
    ChooseForDispatch("1-VV");
    Type("RR1");
    Activate(NAVIGATOR);
    Activate(KARTOVANJE);
    Click(KARTOVANJE->BitBtn1);
    QCOMPARE(desk.dialogs.Texts(), QStringList{refused});
    QCOMPARE(Items(), QStringList());
    QCOMPARE(KARTOVANJE->DBEdit4->Text(), QString());
  }

  // With nothing typed, coming back must not put a blank item into the table; the window is simply
  // ready for a number again.
  void anUntouchedRowIsReplacedOnReturning() {
    Desk desk;
    ChooseForDispatch("1-VV");
    Activate(KARTOVANJEUNOS);
    Activate(KARTOVANJE);
    QCOMPARE(Items(), QStringList());
    QCOMPARE(KARTOVANJE->Table1->State(), TDataSetState::dsInsert);
    QCOMPARE(Focused(), KARTOVANJE->DBEdit4);
  }

  void closingKeepsTheRowAndTheChooserTakesTodayAgain() {
    Desk desk;
    ChooseForDispatch("2-CC");
    Activate(KARTOVANJEUNOS);
    // Set after the chooser is activated, or today would overwrite it. Closing the entry window
    // activates the chooser again, and that brings the 15th back.
    KARTOVANJEUNOS->Edit1->SetText("01.03.2024");
    Activate(KARTOVANJE);
    Type("CC123456789RS");
    KARTOVANJE->Close();
    Settle();
    QCOMPARE(Application->ActiveForm(), KARTOVANJEUNOS);
    QCOMPARE(KARTOVANJEUNOS->Edit1->Text(), QString("15.03.2024"));
    // The typed number survives both the closing and the change from 2-CC to 3-RR. The row is not
    // tied to the kind under which it was begun, so only the caption changes and nothing is
    // stored.
    ChooseForDispatch("3-RR");
    QCOMPARE(KARTOVANJE->DBEdit4->Text(), QString("CC123456789RS"));
    QCOMPARE(KARTOVANJE->Caption(), QString("R INO"));
    QCOMPARE(Items(), QStringList());
  }
};

// The class is declared in a .cpp file, so the code moc generates for Q_OBJECT has to be included
// here, after the class definition.
POSTDESK_TEST_MAIN(TestKartovanje)
#include "Test_kartovanje.moc"
