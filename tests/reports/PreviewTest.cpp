/*
 * Lets a test act on a preview whose nested event loop blocks the test's own code. A timer set up
 * beforehand keeps ticking inside that loop, finds the window, runs the test's body and closes the
 * window, which lets the blocked call return.
 */
#include "PreviewTest.h"

#include "reports/frame/TPreviewWindow.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

void WhenReady(std::function<bool()> ready, std::function<void()> then) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [=] {
    if (!ready()) return;
    // Stopped before `then` runs, because `then` may spin the event loop itself and another tick
    // would start it a second time.
    timer->stop();
    timer->deleteLater();
    then();
  });
  timer->start();
}

TPreviewWindow* OpenPreview(TPreviewWindow* other) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TPreviewWindow*>(widget);
        window && window != other && window->isVisible())
      return window;
  return nullptr;
}

void WhenOpen(std::function<void(TPreviewWindow*)> body, TPreviewWindow* other) {
  WhenReady(
      [=] {
        TPreviewWindow* window = OpenPreview(other);
        return window && window->Prepared();
      },
      [=] {
        TPreviewWindow* window = OpenPreview(other);
        // A failed QVERIFY returns from the function it stands in. The inner lambda confines that
        // return, so the closing below is still reached.
        [&] {
          window->activateWindow();
          QVERIFY(QTest::qWaitForWindowActive(window));
          body(window);
        }();
        window->close();
        // A failed check left the body early: every preview still open is closed too, so the
        // test fails instead of waiting for ever.
        if (QTest::currentTestFailed())
          while (TPreviewWindow* open = OpenPreview())
            open->close();
      });
}

QToolButton* Button(TPreviewWindow* window, const QString& name) {
  auto* tools = window->findChild<QToolBar*>();
  for (QAction* action : tools->actions())
    if (action->text() == name) return qobject_cast<QToolButton*>(tools->widgetForAction(action));
  return nullptr;
}
