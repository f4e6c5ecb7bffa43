#pragma once

#include <QWidget>

class TForm;

// A rectangle with a thin outline in the window's text colour (black in a light theme) and an
// inside in its fields' colour (white); one pixel high or wide, a line.
class TShape : public QWidget {
public:
  explicit TShape(TForm* owner);

protected:
  void paintEvent(QPaintEvent* event) override;
};
