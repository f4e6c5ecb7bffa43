#include "TImage.h"

#include "TForm.h"

#include <QImageReader>
#include <QPainter>

TImage::TImage(TForm* owner) : QWidget(owner->ClientArea()) {}

void TImage::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void TImage::LoadPngPicture(const QString& fileName) {
  QImageReader reader(fileName, "PNG");
  reader.setAutoDetectImageFormat(false);
  SetPicture(QPixmap::fromImage(reader.read()));
}

// Stretched pixel for pixel, as the window system stretches a bitmap: a smooth filter over
// the whole window would cost more than everything else its first paint does.
void TImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(rect(), picture_);
}
