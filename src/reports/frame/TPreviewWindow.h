#pragma once

#include "TPreparedDocument.h"

#include <QWidget>
#include <optional>

class QLabel;
class QScrollArea;
class QEventLoop;
class TQuickRep;
class TReportPreparation;
class TPreviewPage;

enum TPreviewZoom { pzPageWidth, pzWholePage, pz100Percent };

// The preview of one report: one page at a time, zoom, page navigation (Page Up, Page Down,
// Ctrl+Page Up, Ctrl+Page Down, Home, End), printer set-up, print, save and load of prepared
// pages, PDF output, close. Pages are painted when shown.
class TPreviewWindow : public QWidget {
  Q_OBJECT
public:
  // Neither is owned; the preparation may still be running (see Run).
  TPreviewWindow(TQuickRep& report, TReportPreparation& preparation);
  ~TPreviewWindow() override;

  // Shows the window maximised with the first page, prepares the other pages while it is shown
  // (user input waits until they are ready), then runs a nested event loop until it is closed.
  void Run();

  // 1-based number of the page shown.
  int PageNumber() const { return page_; }
  int PageCount() const;
  TPreviewZoom Zoom() const { return zoom_; }
  // Pixels per tenth of a millimetre at the current zoom.
  double Scale() const;
  // The pages shown: the preparation's, or those of a loaded file.
  const TPreparedDocument& Document() const;
  bool ShowsLoadedFile() const { return loaded_.has_value(); }
  // All pages are there: the preparation has finished, or a file was loaded.
  bool Prepared() const;

  void ShowPage(int page);
  void SetZoom(TPreviewZoom zoom);
  // Save and load without the file dialog; a failure is shown through the dialog service and
  // changes nothing.
  bool SaveTo(const QString& fileName);
  bool LoadFrom(const QString& fileName);
  bool WritePdfTo(const QString& fileName);

  void PrinterSetup();
  void Print();

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void UpdatePage();
  void Save();
  void Load();
  void SavePdf();

  TQuickRep& report_;
  TReportPreparation& preparation_;
  std::optional<TPreparedDocument> loaded_;
  int page_ = 1;
  TPreviewZoom zoom_ = pzPageWidth;
  bool closed_ = false;
  QEventLoop* loop_ = nullptr;
  QScrollArea* scroll_;
  TPreviewPage* view_;
  QLabel* status_;
};
