/*
 * Shows messages, questions and errors through a replaceable service, which by default opens Qt
 * message boxes. The free functions forward to the current service, and ShowError first writes a
 * line to stderr. Every box of the default service goes through Exec, which discards input queued
 * before the box opened and then blocks until it is answered.
 */
#include "Dialogs.h"

#include "InputEvents.h"
#include "TApplication.h"
#include "TForm.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace {

QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
  case TMsgDlgType::mtWarning:
    return QMessageBox::Warning;
  case TMsgDlgType::mtError:
    return QMessageBox::Critical;
  case TMsgDlgType::mtInformation:
    return QMessageBox::Information;
  case TMsgDlgType::mtConfirmation:
    return QMessageBox::Question;
  case TMsgDlgType::mtCustom:
    break;
  }
  return QMessageBox::NoIcon;
}

QString TitleOf(TMsgDlgType type) {
  switch (type) {
  case TMsgDlgType::mtWarning:
    return QStringLiteral("Warning");
  case TMsgDlgType::mtError:
    return QStringLiteral("Error");
  case TMsgDlgType::mtInformation:
    return QStringLiteral("Information");
  case TMsgDlgType::mtConfirmation:
    return QStringLiteral("Confirm");
  case TMsgDlgType::mtCustom:
    break;
  }
  // Custom boxes have no title of their own and carry the application's name.
  return QApplication::applicationName();
}

struct ButtonSpec {
  TMsgDlgBtn button;
  const char* caption;
  TModalResult result;
};

// In the order the boxes lay them out; captions carry their access keys.
const ButtonSpec buttonSpecs[] = {
    {TMsgDlgBtn::mbYes, "&Yes", TModalResult::mrYes},
    {TMsgDlgBtn::mbNo, "&No", TModalResult::mrNo},
    {TMsgDlgBtn::mbOK, "OK", TModalResult::mrOk},
    {TMsgDlgBtn::mbCancel, "Cancel", TModalResult::mrCancel},
    {TMsgDlgBtn::mbAbort, "&Abort", TModalResult::mrAbort},
    {TMsgDlgBtn::mbRetry, "&Retry", TModalResult::mrRetry},
    {TMsgDlgBtn::mbIgnore, "&Ignore", TModalResult::mrIgnore},
};

// Keys and clicks that were already queued when a box opens were meant for the window under it
// (a scanner's burst typed ahead): they are dropped, with a beep, so that only input given after
// the box appeared can answer it.
class QueuedInputDrop : public QObject {
public:
  // The filter sits on the application object, so it sees events for every window, and only while
  // this constructor runs. One processEvents pass delivers what is queued: user input is
  // swallowed, while other events such as paints and timers are handled as usual.
  QueuedInputDrop() {
    qApp->installEventFilter(this);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
    if (dropped_) QApplication::beep();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (!IsUserInput(event)) return false;
    // An accepted override keeps the key from being taken as a shortcut.
    if (event->type() == QEvent::ShortcutOverride) event->accept();
    // Only noted here, so that a burst of many keys gives one beep after the pass instead of one
    // per key.
    dropped_ = true;
    return true;
  }

private:
  bool dropped_ = false;
};

// A box, once its queued input is dropped.
void Exec(QMessageBox& box) {
  // All the work happens in the constructor, so the queue is emptied before the box is shown;
  // input arriving afterwards reaches it normally.
  const QueuedInputDrop drop;
  box.exec();
}

class RealDialogs : public TDialogService {
public:
  void ShowMessage(const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    Exec(box);
  }

  TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) override {
    QMessageBox box(IconOf(type), TitleOf(type), text, QMessageBox::NoButton, QApplication::activeWindow());
    std::vector<std::pair<QAbstractButton*, TModalResult>> added;
    // The table's order decides the layout, not the caller's set. The added list pairs each button
    // with its result, because QMessageBox knows nothing of TModalResult.
    for (const ButtonSpec& entry : buttonSpecs) {
      if (!buttons.count(entry.button)) continue;
      QPushButton* button = box.addButton(QString::fromLatin1(entry.caption), QMessageBox::ActionRole);
      added.emplace_back(button, entry.result);
      // The first button added answers Enter: Yes in a Yes/No/Cancel box.
      if (added.size() == 1) box.setDefaultButton(button);
      // Action-role buttons give Qt no reject button to find, so Escape is tied here. Cancel comes
      // after No in the table and replaces it: in Yes/No/Cancel, Escape gives mrCancel, and in
      // Yes/No it gives mrNo.
      if (entry.result == TModalResult::mrNo || entry.result == TModalResult::mrCancel)
        box.setEscapeButton(button);
    }
    Exec(box);
    for (const auto& [button, result] : added)
      if (box.clickedButton() == button) return result;
    // Reached when the box closed without one of the added buttons being clicked.
    return TModalResult::mrNone;
  }

  void ShowError(const QString& title, const QString& text) override {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
    Exec(box);
  }
};

RealDialogs realDialogs;
TDialogService* current = &realDialogs;

} // namespace

TDialogService& Dialogs() {
  return *current;
}

void SetDialogs(TDialogService* service) {
  // Only the pointer is kept, so an installed service must live until another, or null, is set.
  current = service ? service : &realDialogs;
}

void ShowMessage(const QString& text) {
  Dialogs().ShowMessage(text);
}

// The last argument is accepted but has no effect.
TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  return Dialogs().MessageDlg(text, type, buttons);
}

void ShowError(const QString& title, const QString& text) {
  // Application may be null, and there may be no active form; the log line then carries the title
  // instead of a form caption.
  const TForm* over = Application ? Application->ActiveForm() : nullptr;
  // simplified() folds line breaks and runs of spaces, so each error takes one line. Passing all
  // three texts to a single arg call keeps a "%1" inside a message from being replaced.
  const QString line =
      QStringLiteral("%1: %2: %3\n")
          .arg(QApplication::applicationName(), over ? over->Caption() : title, text.simplified());
  // Written and flushed before the box opens, since the box blocks: the line is out even while the
  // error is still on screen.
  std::fputs(line.toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
  Dialogs().ShowError(title, text);
}
