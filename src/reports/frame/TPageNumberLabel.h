#pragma once

#include <QLabel>

// The preview's page number ("STRANA 2 OD 7") in its status bar. To a screen reader it is a
// notification, shown anew each time the clerk goes to another page, which the reader speaks
// wherever the focus is: the name and description changes of Qt's own interfaces reach the
// accessibility bus without their new text, so a screen reader has nothing to say for them. A
// change of the number of pages alone is not spoken.
class TPageNumberLabel : public QLabel {
  Q_OBJECT
public:
  explicit TPageNumberLabel(QWidget* parent = nullptr);
  // 1-based page number.
  void SetPage(int page, int count);

private:
  int page_ = 0;
};
