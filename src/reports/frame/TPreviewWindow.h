#pragma once

#include "TPreparedDocument.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class QActionGroup;
class QLabel;
class QScrollArea;
class QEventLoop;
class QToolBar;
class TQuickRep;
class TReportPreparation;
class TPreviewPage;
class TPreviewPages;
class TPageNumberLabel;

enum TPreviewZoom { pzPageWidth, pzWholePage, pz100Percent };

// The preview of one report: one page at a time, zoom, page navigation (Page Up, Page Down,
// Ctrl+Page Up, Ctrl+Page Down, Home, End), printer set-up, print, save and load of prepared
// pages, PDF output, close. The commands sit in one tool bar of icons, named with their keys in
// their tool tips, so they fit a 1024 × 768 screen; Tab reaches its buttons. The icons are drawn
// in the tool bar's palette. Pages are painted when shown. The page area, which has the focus, is
// named by the report's title and described by the page number ("STRANA 2 OD 7").
class TPreviewWindow : public QMainWindow {
  Q_OBJECT
public:
  // Neither is owned; the preparation has not started, and the window prepares its first page.
  TPreviewWindow(TQuickRep& report, TReportPreparation& preparation);
  ~TPreviewWindow() override;

  // Shows the window maximised with the first page, prepares the other pages while it is shown,
  // then runs a nested event loop until it is closed. While pages are prepared the preview takes
  // input at once (paging, zoom, close), shows the number of pages the report will have, and
  // shows a page not prepared yet (the last one) by preparing it alone; printing, saving and PDF
  // first let the preparation finish, and so does the start of input for any other window
  // (TOtherWindowsWait), so that nothing there can move the report's data source under the
  // preparation.
  void Run();

  // 1-based number of the page shown.
  int PageNumber() const { return page_; }
  int PageCount() const;
  TPreviewZoom Zoom() const { return zoom_; }
  // Pixels per tenth of a millimetre at the current zoom.
  double Scale() const;
  // The pages prepared so far, or those of a loaded file.
  const TPreparedDocument& Document() const;
  // All pages are there: the preparation has finished, or a file was loaded.
  bool Prepared() const;
  // Prepares the pages that are still missing.
  void FinishPreparation();

  // Another page is shown from its top.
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
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QAction* AddCommand(const QString& text, const QString& icon, std::function<void()> command,
                      const QList<QKeySequence>& keys = {});
  QAction* AddZoom(const QString& text, const QString& icon, TPreviewZoom zoom, QKeySequence key);
  void ShowTopOf(int page);
  void UpdatePage();
  // The page number and count in the status bar.
  void UpdateStatus();
  // The file name chosen in a save dialog, with `suffix` added when none was typed; empty when
  // the dialog was cancelled.
  QString AskSaveName(const QString& title, const QString& filter, const QString& suffix);
  void Save();
  void Load();
  void SavePdf();

  TQuickRep& report_;
  TReportPreparation& preparation_;
  std::unique_ptr<TPreviewPages> pages_;
  int page_ = 1;
  TPreviewZoom zoom_ = pzPageWidth;
  bool closed_ = false;
  QEventLoop* loop_ = nullptr;
  // The tool bar's actions with the names of their icons, drawn again when the palette changes.
  std::vector<std::pair<QAction*, QString>> icons_;
  QToolBar* tools_;
  QActionGroup* zooms_;
  QScrollArea* scroll_;
  TPreviewPage* view_;
  TPageNumberLabel* status_;
};
