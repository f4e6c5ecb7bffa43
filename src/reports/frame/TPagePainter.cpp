/*
 * Draws prepared pages through QPainter and writes them to PDF. paintPage works in tenths of a
 * millimetre, so its painter has to be scaled first; PaintDocument does that once and then runs
 * through pages and copies. Items are drawn in stored order, and fills and shapes have a solid
 * inside, so later ones cover earlier ones.
 */
#include "TPagePainter.h"

#include "TQtFonts.h"

#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace {

// Outline of shapes, in tenths of a millimetre.
constexpr double kShapePen = 2.0;

} // namespace

void paintPage(const TPreparedDocument& document, int page, QPainter& painter) {
  const TPreparedPage& prepared = document.Pages.at(page - 1);
  const TQtFonts& fonts = TQtFonts::Instance();
  // Paired with restore, so that pen, brush and antialiasing do not carry over to the next page or
  // the caller.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRectF(0, 0, document.PaperWidth, document.PaperLength), Qt::white);
  QList<quint32> glyphs;
  QList<QPointF> positions;
  const QPen outline(Qt::black, kShapePen);
  for (const TDrawItem& item : prepared.Items) {
    const QRectF rect(item.Left, item.Top, item.Width, item.Height);
    switch (item.ItemKind) {
    case TDrawItem::Fill:
      painter.fillRect(rect, Qt::white);
      break;
    case TDrawItem::Bar:
      painter.fillRect(rect, Qt::black);
      break;
    case TDrawItem::Rectangle:
    case TDrawItem::Ellipse:
      // A shape too narrow for a white inside between its outlines (a rectangle 0.3 mm wide is a
      // rule) is filled black: one solid stroke, not two with a hairline gap.
      painter.setPen(outline);
      painter.setBrush(std::min(rect.width(), rect.height()) < 2 * kShapePen ? Qt::black : Qt::white);
      if (item.ItemKind == TDrawItem::Rectangle)
        painter.drawRect(rect);
      else
        painter.drawEllipse(rect);
      break;
    case TDrawItem::Text: {
      const TFontSpec& font = document.Fonts.at(item.FontIndex);
      fonts.Layout(font, prepared.TextOf(item), glyphs, positions);
      QGlyphRun run;
      run.setRawFont(fonts.RawFont(font));
      run.setGlyphIndexes(glyphs);
      run.setPositions(positions);
      painter.setPen(item.White ? Qt::white : Qt::black);
      // Glyph runs are placed by their baseline while Top is the line's upper edge, hence the
      // added ascent.
      painter.drawGlyphRun(QPointF(item.Left, item.Top + fonts.Ascent(font)), run);
      break;
    }
    }
  }
  painter.restore();
}

void ScaleToTenths(QPainter& painter, double dotsPerInch) {
  // An inch is 254 tenths of a millimetre: at 600 dpi one unit is about 2.36 dots.
  const double scale = dotsPerInch / 254.0;
  painter.scale(scale, scale);
}

bool PaintDocument(const TPreparedDocument& document, QPagedPaintDevice& device, double dotsPerInch,
                   const QList<int>& pages, int copies) {
  QPainter painter(&device);
  if (!painter.isActive()) return false;
  ScaleToTenths(painter, dotsPerInch);
  bool first = true;
  // Copies are the outer loop, so they come out collated: two copies of pages 1 and 2 print as 1,
  // 2, 1, 2.
  for (int copy = 0; copy < copies; ++copy) {
    for (const int page : pages) {
      // The painter already starts on a first page, so a break is needed only between pages.
      if (!first) device.newPage();
      first = false;
      paintPage(document, page, painter);
    }
  }
  return painter.end();
}

bool WritePdf(const TPreparedDocument& document, const QString& fileName) {
  QPdfWriter writer(fileName);
  // Zero margins put the painter's origin at the paper's corner.
  if (!writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())))
    return false;
  writer.setResolution(600);
  writer.setCreator("postdesk");
  QList<int> pages;
  for (int page = 1; page <= document.PageCount(); ++page)
    pages << page;
  return PaintDocument(document, writer, writer.resolution(), pages, 1);
}
