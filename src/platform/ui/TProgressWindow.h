#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

class QWidget;
class QLabel;

// A window that says what a long command is doing, so the desk does not look frozen while it works.
// It appears only once the command has taken longer than a moment (by the clock, so a test's clock
// decides), blocks input to the other windows while it is shown, and goes when the object does, also
// by an exception. The command calls Pulse often while it works; a pulse repaints the windows now and
// then, handling no input.
class TProgressWindow {
public:
  // How long a command runs before the window appears, and how often it is repainted then.
  static constexpr qint64 kMomentMs = 500;
  static constexpr qint64 kRepaintMs = 100;

  explicit TProgressWindow(QString caption);
  ~TProgressWindow();
  TProgressWindow(const TProgressWindow&) = delete;
  TProgressWindow& operator=(const TProgressWindow&) = delete;

  // What the command does now; shown at once when the window is up.
  void Step(const QString& text);
  void Pulse();

private:
  QString caption_;
  QString text_;
  QDateTime started_;
  QDateTime painted_;
  std::unique_ptr<QWidget> window_;
  QLabel* label_ = nullptr;
};
