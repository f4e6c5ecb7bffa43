#pragma once

#include "TPreparedDocument.h"

#include <QList>

class QPainter;
class QPagedPaintDevice;

// Paints one prepared page (1-based page number). The painter's coordinates must be tenths of a
// millimetre from the paper's top-left corner; the preview, the printer and PDF all use this.
void paintPage(const TPreparedDocument& document, int page, QPainter& painter);

// Scales the painter from the device's pixels to tenths of a millimetre.
void ScaleToTenths(QPainter& painter, double dotsPerInch);

// Writes the pages (1-based page numbers, in the order given) of the document, `copies` times, on
// a paged device whose page is A4 without margins; a new page is started between pages. False
// when the device cannot be painted on.
bool PaintDocument(const TPreparedDocument& document, QPagedPaintDevice& device, double dotsPerInch,
                   const QList<int>& pages, int copies);

// Writes all pages to a PDF file; returns false when the file cannot be written.
bool WritePdf(const TPreparedDocument& document, const QString& fileName);
