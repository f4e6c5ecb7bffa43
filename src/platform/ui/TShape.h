#pragma once

#include <QWidget>

class TForm;

// A rectangle with a thin black outline and a white inside; one pixel high or wide, a line.
class TShape : public QWidget {
public:
  explicit TShape(TForm* owner);

protected:
  void paintEvent(QPaintEvent* event) override;
};
