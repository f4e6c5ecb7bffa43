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
  // Loads the picture from a PNG file (a resource path such as ":/navigator.png"); read as PNG
  // at once, which spares start-up asking every image plugin what the file holds. A file that
  // cannot be read leaves no picture.
  void LoadPngPicture(const QString& fileName);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QPixmap picture_;
};
