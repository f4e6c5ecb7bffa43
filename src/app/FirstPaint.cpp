#include "FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatch : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // The painted frame is flushed to the screen when the paint event returns.
      QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
    }
    return false;
  }
};

} // namespace

void ExitAfterFirstPaintWhenAsked(QWidget* window) {
  if (qEnvironmentVariableIsEmpty("POSTDESK_EXIT_AFTER_FIRST_PAINT")) return;
  window->installEventFilter(new FirstPaintWatch(window));
}
