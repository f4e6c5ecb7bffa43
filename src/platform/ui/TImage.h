#pragma once

#include <QPixmap>
#include <QWidget>

class TForm;

// A picture, stretched to fill the control.
class TImage : public QWidget {
public:
  explicit TImage(TForm* owner);
  const QPixmap& pixmap() const { return picture_; }
  void SetPicture(const QPixmap& picture);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QPixmap picture_;
};
