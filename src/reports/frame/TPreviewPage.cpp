#include "TPreviewPage.h"

#include "TPagePainter.h"
#include "TPreviewWindow.h"

#include <QPainter>

TPreviewPage::TPreviewPage(TPreviewWindow* window) : window_(window) {}

void TPreviewPage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (window_->PageCount() == 0) return;
  const double scale = window_->Scale();
  painter.scale(scale, scale);
  paintPage(window_->Document(), window_->PageNumber(), painter);
}
