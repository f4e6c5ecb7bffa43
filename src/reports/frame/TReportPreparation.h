#pragma once

#include "TPageBreaks.h"
#include "TPreparedDocument.h"
#include "TReportRows.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <unordered_map>
#include <vector>

class TCustomQuickRep;
class TField;
class TFontMetrics;
class TQRBand;
class TQRCustomLabel;
class TQRElement;
class TQRElementOwner;
class TQRShape;

// The values of qrsDate and qrsDateTime for one preparation.
struct TSysDataTexts {
  QString Date;
  QString DateTime;
};

// Turns a report into pages, page by page, so a preview can show the first page while the rest
// is still being prepared.
//
//   1. Start page 1 at the top margin.
//   2. A table object as main data source reads its rows again. With the main data source open
//      and not empty: move to its first row, print the title band and the column header band.
//      Otherwise print no band and go to 5.
//   3. For every row: fit check of the detail band, print it, move to the next row.
//   4. Fit check of the summary band, print it.
//   5. End the last page.
//
// Fit check (TPageBreaks): a band does not fit when its height, rounded to a whole tenth of a
// millimetre, is not less than the space left (paper length - bottom margin - Y). Then the page
// is ended, Y returns to the top margin and the column header band is printed before the band.
// Ending a page prints the page elements over its bands.
//
// Once started, the number of pages is known from the number of rows, and any later page can be
// prepared alone, as the document will hold it: the real last page is shown at once.
//
// The report, its data sources (or rows) and the metrics must outlive the preparation, and
// nothing else may move the main data source until it is finished.
class TReportPreparation {
public:
  // Walks the report's main data source.
  TReportPreparation(const TCustomQuickRep& report, const TFontMetrics& metrics, TSysDataTexts sysData);
  // Walks the given rows instead (not owned).
  TReportPreparation(const TCustomQuickRep& report, TReportRows& rows, const TFontMetrics& metrics,
                     TSysDataTexts sysData);

  // Prepares until the document has at least that many pages or is finished.
  void PrepareUntil(int pageCount);
  // Prepares at most `rows` more rows of the main data source (starting counts as one), so that
  // a caller can take input between steps shorter than a page.
  void PrepareRows(int rows);
  void Finish();
  bool Finished() const { return step_ == Step::Done; }

  // Once started: the number of pages the document has when finished.
  int PageCount() const;
  // Page `page` (1-based, from 2 to PageCount()) prepared alone, without the pages before it:
  // a document of that one page, equal to the page the finished document holds (its font
  // indices are those of the returned document). The rows are left where they were.
  TPreparedDocument PreparePage(int page);

  const TPreparedDocument& Document() const { return document_; }
  TPreparedDocument TakeDocument();

private:
  enum class Step { Start, Details, Done };

  TReportPreparation(const TCustomQuickRep& report, std::unique_ptr<TReportRows> ownRows, TReportRows* rows,
                     const TFontMetrics& metrics, TSysDataTexts sysData);

  void Start();
  void StartAt(int page, int rowCount);
  void Details(int pageCount, int rows);
  void StartPage();
  void EndPage();
  void FitAndPrint(const TQRBand* band);
  void PrintBand(const TQRBand* band);
  // What printing a text element needs that is the same for every row: its face in the
  // document, its line height and, for a data text, its field. A shape has none.
  struct TextPlan {
    std::uint8_t fontIndex = 0;
    double lineHeight = 0;
    const TField* field = nullptr;
  };
  void PrintElements(const TQRElementOwner& owner, double left, double top);
  void PrintElement(const TQRElement& element, const TextPlan& plan, double left, double top);
  void PrintText(const TQRCustomLabel& label, const TextPlan& plan, QStringView value, double left,
                 double top);
  void PrintShape(const TQRShape& shape, double left, double top);
  QStringView SysDataText(TQRSysDataType data);
  void AddFill(float left, float top, float width, float height);
  void AddInk(const TDrawItem& item);
  // The plans of an owner's elements, in its elements' order.
  const std::vector<TextPlan>& PlansOf(const TQRElementOwner& owner);
  TextPlan PlanOf(const TQRElement& element);

  const TCustomQuickRep& report_;
  std::unique_ptr<TReportRows> ownRows_; // the main data source's, when walking it
  TReportRows& rows_;
  const TFontMetrics& metrics_;
  TSysDataTexts sysData_;
  TPageBreaks breaks_;
  TPreparedDocument document_;
  TPreparedPage page_;
  std::vector<TDrawItem> ink_;  // what is not white on the current page, to decide if a fill shows
  std::vector<float> inkReach_; // the lowest edge of ink_[0..i]
  float inkBottom_ = 0;
  std::unordered_map<const TQRElementOwner*, std::vector<TextPlan>> plans_;
  const TQRElementOwner* lastOwner_ = nullptr; // the detail band, mostly
  std::vector<TextPlan>* lastPlans_ = nullptr;
  QString detailText_; // the detail number being printed, its room kept from row to row
  // A page's room made at its start as the page before it ended: the detail pages are alike.
  size_t pageItems_ = 0;
  qsizetype pageTexts_ = 0;
  Step step_ = Step::Start;
  int y_ = 0; // tenths of a millimetre from the paper's top edge
  int rowCount_ = 0;
  int detailNo_ = 0; // detail bands printed so far
};
