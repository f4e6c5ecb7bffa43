#pragma once

#include <QLabel>

class TForm;

// A picture, stretched to fill the control.
class TImage : public QLabel {
public:
  explicit TImage(TForm* owner);
  void SetPicture(const QPixmap& picture) { setPixmap(picture); }
};
