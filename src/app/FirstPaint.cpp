#include "FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

class FirstPaintWatch : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // The painted frame is flushed to the screen when the paint event returns; the moment is
      // told before the process winds down, which the clerk does not wait for.
      QTimer::singleShot(0, qApp, [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first paint %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        QApplication::exit(0);
      });
    }
    return false;
  }
};

} // namespace

void ExitAfterFirstPaintWhenAsked(QWidget* window) {
  if (qEnvironmentVariableIsEmpty("POSTDESK_EXIT_AFTER_FIRST_PAINT")) return;
  window->installEventFilter(new FirstPaintWatch(window));
}
