/*
 * Puts up a busy window when a command outlasts half a second and keeps it painted from within
 * that command. Step changes the text, and Pulse does the timing, making the window or repainting
 * it.
 */
#include "TProgressWindow.h"

#include "Clock.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TProgressWindow::TProgressWindow(QString caption) : caption_(std::move(caption)), started_(Clock().Now()) {}

TProgressWindow::~TProgressWindow() = default;

void TProgressWindow::Step(const QString& text) {
  text_ = text;
  if (label_) label_->setText(text_);
  // An invalid time skips the interval check in Pulse, so new text is painted at once.
  painted_ = {};
  Pulse();
}

void TProgressWindow::Pulse() {
  const QDateTime now = Clock().Now();
  if (!window_) {
    // Measured from construction: a pulse at 499 ms returns, one at 500 ms makes the window.
    if (started_.msecsTo(now) < kMomentMs) return;
    window_ = std::make_unique<QWidget>(QApplication::activeWindow(), Qt::Dialog);
    window_->setWindowTitle(caption_);
    window_->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(window_.get());
    label_ = new QLabel(text_, window_.get());
    layout->addWidget(label_);
    auto* bar = new QProgressBar(window_.get());
    bar->setRange(0, 0); // busy: how long the command takes is not known
    bar->setTextVisible(false);
    layout->addWidget(bar);
    window_->setMinimumWidth(360);
    window_->show();
  } else if (painted_.isValid() && painted_.msecsTo(now) < kRepaintMs) {
    return;
  }
  painted_ = now;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
