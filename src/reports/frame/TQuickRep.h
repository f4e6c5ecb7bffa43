#pragma once

#include "TCustomQuickRep.h"
#include "TPreparedDocument.h"
#include "TReportPreparation.h"

#include <QPageRanges>
#include <QString>
#include <functional>
#include <memory>

// What the printer set-up chose for one report object; kept until the process ends.
struct TPrinterSettings {
  QString PrinterName;    // empty: the default printer
  QString OutputFileName; // not empty: print into this PDF file instead of a printer
  int Copies = 1;
  QPageRanges Pages; // 1-based pages and ranges of pages, such as 1,7 or 2-5; empty: all pages
};

// A report: its definition, and the preview and printing that prepare it from its current
// configuration and the current contents of its data sources.
class TQuickRep : public TCustomQuickRep {
public:
  // Called once when the preview closes, before Preview returns.
  std::function<void()> AfterPreview;
  TPrinterSettings PrinterSettings;

  // Prepares the pages, shows them through the preview service and returns when the preview is
  // closed, after AfterPreview.
  void Preview();
  // A preparation that has not started yet, with today's date and time for the system data.
  std::unique_ptr<TReportPreparation> StartPreparation() const;
  // All pages, prepared now.
  TPreparedDocument Prepare() const;
  // Prepares again and prints with PrinterSettings. Fails with EDatabaseError when the printer
  // cannot be used.
  void Print() const;
  // Prints already prepared pages (a loaded file) with PrinterSettings.
  void PrintDocument(const TPreparedDocument& document) const;
};
