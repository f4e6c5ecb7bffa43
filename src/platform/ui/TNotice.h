#pragma once

#include <QLabel>

// A text a screen reader speaks when it changes, wherever the focus is: to assistive technology
// a notification, shown anew with each Announce. The name and description changes of Qt's own
// interfaces reach the accessibility bus without their new text, so a screen reader has nothing
// to say for them. On screen it is a label like any other; one of no size shows nothing.
class TNotice : public QLabel {
  Q_OBJECT
public:
  explicit TNotice(QWidget* parent = nullptr);
  // Shows `text` and has it spoken (once the notice is on screen). A notice hidden is shown by
  // it, which is what announces it.
  void Announce(const QString& text);
};
