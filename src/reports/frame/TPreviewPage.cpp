/*
 * Shows one prepared page as a widget as large as the scaled paper; Show stores what paintEvent
 * reads later.
 */
#include "TPreviewPage.h"

#include "TPagePainter.h"

#include <QPainter>

void TPreviewPage::Show(const TPreparedDocument& document, int page, double scale) {
  document_ = &document;
  page_ = page;
  scale_ = scale;
  // At scale 0.5, paper of 2100 × 2970 tenths takes 1050 × 1485 pixels.
  setFixedSize(qRound(document.PaperWidth * scale), qRound(document.PaperLength * scale));
  update();
}

void TPreviewPage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!document_ || page_ > document_->PageCount()) return;
  painter.scale(scale_, scale_);
  paintPage(*document_, page_, painter);
}
