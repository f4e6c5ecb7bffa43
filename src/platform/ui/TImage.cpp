#include "TImage.h"

#include "TForm.h"

TImage::TImage(TForm* owner) : QLabel(owner->ClientArea()) {
  setScaledContents(true);
}
