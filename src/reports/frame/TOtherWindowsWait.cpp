#include "TOtherWindowsWait.h"

#include "TPreviewWindow.h"
#include "platform/ui/TApplication.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// The first event of an input by the clerk. A key pressed starts with its shortcut check, which
// a shortcut of another window takes instead of the press.
bool StartsInput(const QEvent* event) {
  switch (event->type()) {
  case QEvent::ShortcutOverride:
  case QEvent::KeyPress:
    return !static_cast<const QKeyEvent*>(event)->isAutoRepeat();
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::Wheel:
  case QEvent::Close:
    return true;
  default:
    return false;
  }
}

} // namespace

TOtherWindowsWait::TOtherWindowsWait(TPreviewWindow* preview) : preview_(preview) {
  qApp->installEventFilter(this);
}

TOtherWindowsWait::~TOtherWindowsWait() {
  qApp->removeEventFilter(this);
}

bool TOtherWindowsWait::eventFilter(QObject* receiver, QEvent* event) {
  if (StartsInput(event) && !ForPreview(receiver))
    Application->Invoke([this] { preview_->FinishPreparation(); });
  return false;
}

bool TOtherWindowsWait::ForPreview(QObject* receiver) const {
  auto* widget = qobject_cast<QWidget*>(receiver);
  if (!widget) return true;
  for (; widget; widget = widget->parentWidget())
    if (widget == preview_) return true;
  return false;
}
