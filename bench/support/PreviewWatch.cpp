/*
 * Times a command that blocks while its preview window is open. A zero-interval timer, armed
 * before the command, fires inside the preview's own event loop and closes the window once it is
 * ready, which lets the command return. An application-wide event filter supplies the sign that
 * the window has painted.
 */
#include "PreviewWatch.h"

#include "reports/frame/TPreviewWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

TPreviewWindow* OpenPreview() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TPreviewWindow*>(widget); window && window->isVisible()) return window;
  return nullptr;
}

namespace {

// Notes that a preview window painted.
class PaintWatch : public QObject {
public:
  PaintWatch() { qApp->installEventFilter(this); }
  ~PaintWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      if (auto* widget = qobject_cast<QWidget*>(receiver);
          widget && qobject_cast<TPreviewWindow*>(widget->window()))
        painted = true;
    // False passes the event on, so watching does not stop the painting.
    return false;
  }
  bool painted = false;
};

} // namespace

PreviewReached UntilPreview(const std::function<void()>& command,
                            const std::function<bool(const TPreviewWindow&)>& ready,
                            const std::function<void(TPreviewWindow&)>& act) {
  QElapsedTimer timer;
  // These zeros are returned when the command ends without a preview having become ready.
  PreviewReached reached{0, 0};
  const PaintWatch paint;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TPreviewWindow* window = OpenPreview();
    if (!window || !paint.painted || (ready && !ready(*window))) return;
    // Stopped before `act`, which may run events itself and would otherwise let this handler in
    // again.
    poll.stop();
    if (act) act(*window);
    reached.ms = timer.nsecsElapsed() / 1e6;
    reached.page = window->PageNumber();
    window->close();
  });
  poll.start();
  timer.start();
  command();
  return reached;
}
