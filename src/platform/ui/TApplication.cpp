#include "TApplication.h"

#include "Dialogs.h"
#include "FontConfigurationLoad.h"
#include "InputEvents.h"
#include "TForm.h"
#include "WaitCursor.h"
#include "platform/db/EDatabaseError.h"
#include "store/ServerLink.h"

#include <QInputEvent>
#include <QTimer>
#include <algorithm>
#include <optional>

TApplication* Application = nullptr;

// The backstop of the event boundary. Qt does not support exceptions unwinding through its event
// delivery, so every place where Qt calls the desk's own code (handlers, signal connections, event
// overrides and filters) keeps its exceptions inside TApplication::Invoke. The catch here is the last
// resort for a fault in that: it shows the error rather than let the exception go on through the
// event loop, whose state it may already have left undefined.
// Posted messages are handled before input is delivered: a key reaches the window first (a
// shortcut check, then the key itself), which passes it on to its focused control only then.
//
// Under a screen reader the accessibility bridge holds each key until the screen reader has seen
// it, then delivers a copy. The menu bar acts on the original Alt (its filter comes before the
// bridge's), so the copy of an Alt would switch the menu's keyboard navigation off as soon as it
// came on when the screen reader answers after the key's release: it is not delivered. Other
// copies are the clerk's keys themselves, delivered once, and judged by what judged the original.
class DeskQApplication : public QApplication {
public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (!Application) return QApplication::notify(receiver, event);
    const bool handedBack = IsHandedBackKey(event);
    if (handedBack && IsMenuBarKey(event)) return true;
    // A handed-back key, and the shortcut check Qt makes for it, were noted as they came.
    if (IsUserInput(event) && !handedBack && !Application->handingBackKey_) {
      Application->DispatchPosted();
      Application->lastInputTime_ = static_cast<const QInputEvent*>(event)->timestamp();
    }
    const QScopedValueRollback handing(Application->handingBackKey_,
                                       Application->handingBackKey_ || handedBack);
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      Application->ShowException(error);
      return true;
    }
  }
};

QString ExceptionMessage(const std::exception& error) {
  if (auto* dbError = dynamic_cast<const EDatabaseError*>(&error)) return dbError->Message();
  return QString::fromLocal8Bit(error.what());
}

TApplication::TApplication(int& argc, char** argv) : fonts_(std::make_unique<FontConfigurationLoad>()) {
  qt_ = new DeskQApplication(argc, argv);
  fonts_->ApplicationMade();
  QApplication::setApplicationName(QStringLiteral("postdesk"));
  QApplication::setQuitOnLastWindowClosed(false);
  // A statement the server keeps waiting (another session's lock) shows the wait cursor until
  // its answer comes: the window answers nothing meanwhile.
  SetServerWaitSignal([](bool waiting) {
    static std::optional<WaitCursor> cursor;
    if (waiting)
      cursor.emplace();
    else
      cursor.reset();
  });
  Application = this;
}

TApplication::~TApplication() {
  DestroyForms();
  SetServerWaitSignal({});
  Application = nullptr;
  fonts_->Finish();
  delete qt_;
}

void TApplication::DestroyForms() {
  mainForm_ = nullptr;
  activeForm_ = nullptr;
  zOrder_.clear();
  while (!destroyers_.empty()) {
    destroyers_.back()();
    destroyers_.pop_back();
  }
}

void TApplication::Created(TForm* form) {
  form->Loaded();
  if (!mainForm_) mainForm_ = form;
}

int TApplication::Run() {
  if (!mainForm_) return 0;
  mainForm_->Show();
  return QApplication::exec();
}

void TApplication::ShowException(const std::exception& error) {
  ShowError(QApplication::applicationName(), ExceptionMessage(error));
}

void TApplication::Invoke(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

void TApplication::Post(std::function<void()> message) {
  if (posted_.empty()) QTimer::singleShot(0, qt_, [this] { DispatchPosted(); });
  posted_.push_back(std::move(message));
}

void TApplication::DispatchPosted() {
  while (!posted_.empty()) {
    const std::function<void()> message = std::move(posted_.front());
    posted_.pop_front();
    Invoke(message);
  }
}

void TApplication::FormActivated(TForm* form) {
  zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), form), zOrder_.end());
  zOrder_.push_back(form);
  if (form == activeForm_) return;
  activeForm_ = form;
  Invoke([form] { form->ResyncStaleData(); });
  Invoke(form->OnActivate);
}

void TApplication::FormHidden(TForm* form) {
  zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), form), zOrder_.end());
  if (form != activeForm_) return;
  activeForm_ = nullptr;
  auto topmost = std::find_if(zOrder_.rbegin(), zOrder_.rend(), [](TForm* f) { return f->isVisible(); });
  if (topmost != zOrder_.rend()) (*topmost)->Show();
}
