#include "Dialogs.h"

#include "InputEvents.h"
#include "TApplication.h"
#include "TForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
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

// A box is answered only by a deliberate key or click. Input that comes within a moment of the
// box appearing or of the input before it (a scanner's burst typed ahead or still arriving, the
// release of the key that opened the box) is dropped, with one beep for each run of it, and the
// moment starts again with each dropped key: a box opened in the middle of a burst is on screen
// when the burst ends. The moment is measured both as the desk handles the input and by the
// window system's times of sending, so keys that waited while the desk was busy are still seen
// at their pace. The release of a key or button whose press was taken goes with it. A key the
// accessibility bridge hands back was judged as it came.
class DeliberateInputOnly : public QObject {
public:
  DeliberateInputOnly() : sentBefore_(Application ? Application->LastInputTime() : 0) {
    sinceInput_.start();
    qApp->installEventFilter(this);
  }
  ~DeliberateInputOnly() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject*, QEvent* event) override {
    if (!IsUserInput(event) || (Application && Application->HandingBackKey())) return false;
    // A key's shortcut check, its press and its release are one input, taken or dropped whole.
    const int pressed = PressOf(event);
    if (IsRelease(event)) return !taken_.erase(pressed);
    if (taken_.count(pressed)) return false;
    if (AfterQuiet(static_cast<const QInputEvent*>(event)->timestamp())) {
      dropping_ = false;
      if (pressed) taken_.insert(pressed); // a wheel turn has no release
      return false;
    }
    if (!dropping_) QApplication::beep();
    dropping_ = true;
    // An accepted override keeps the key from being taken as a shortcut.
    if (event->type() == QEvent::ShortcutOverride) event->accept();
    return true;
  }

private:
  // Whether the input before this one is far enough behind, and starts the moment again.
  bool AfterQuiet(unsigned long sent) {
    bool quiet = sinceInput_.elapsed() >= BoxQuietMilliseconds;
    if (sent && sentBefore_ && sent >= sentBefore_)
      quiet = quiet && sent - sentBefore_ >= BoxQuietMilliseconds;
    sinceInput_.restart();
    if (sent) sentBefore_ = sent;
    return quiet;
  }
  static bool IsRelease(const QEvent* event) {
    return event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease;
  }
  // What a press and its release share: the key, or the mouse button (as a negative number).
  static int PressOf(const QEvent* event) {
    if (const auto* key = dynamic_cast<const QKeyEvent*>(event)) return key->key();
    if (const auto* mouse = dynamic_cast<const QMouseEvent*>(event)) return -int(mouse->button());
    return 0;
  }

  QElapsedTimer sinceInput_;
  unsigned long sentBefore_;
  std::set<int> taken_;
  bool dropping_ = false;
};

void Exec(QMessageBox& box) {
  const DeliberateInputOnly deliberate;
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
