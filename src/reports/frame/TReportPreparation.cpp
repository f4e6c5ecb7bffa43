#include "TReportPreparation.h"

#include "TCustomQuickRep.h"
#include "TFontMetrics.h"
#include "TLineBreaker.h"
#include "TQRElements.h"
#include "platform/db/TDataSet.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <iterator>

namespace {

// 1 point in tenths of a millimetre.
constexpr float kFrameLine = 254.0f / 72.0f;
// A line may reach this far below its box and still be drawn.
constexpr double kLineDropTolerance = 1.0;
// Glyphs may stray a little outside their advance box.
constexpr float kInkMargin = 2.0f;

// A drawing item without text: a white fill, a frame line or a shape.
TDrawItem BoxItem(TDrawItem::Kind kind, float left, float top, float width, float height) {
  TDrawItem item;
  item.ItemKind = kind;
  item.Left = left;
  item.Top = top;
  item.Width = width;
  item.Height = height;
  return item;
}

// The main data source as rows. A table object reads its rows again when a report starts from
// its first row, so rows that other windows wrote since it was opened are printed; a query keeps
// the result it was opened with until its command opens it again.
class DataSetRows : public TReportRows {
public:
  explicit DataSetRows(TDataSet* data) : data_(data) {}
  bool First() override {
    if (data_) data_->RefreshForReport();
    if (!data_ || !data_->Active() || data_->IsEmpty()) return false;
    data_->First();
    return true;
  }
  bool Eof() const override { return data_->Eof(); }
  void Next() override { data_->Next(); }
  int Count() override { return data_->RecordCount(); }
  int Position() override { return data_->Eof() ? data_->RecordCount() : data_->RecNo() - 1; }
  // The last rows are read from the end, without the rows before them.
  void Seek(int row) override {
    if (row < data_->RecordCount())
      data_->SetRecNo(row + 1);
    else
      data_->Last();
  }

private:
  TDataSet* data_;
};

bool Overlaps(const TDrawItem& a, float left, float top, float width, float height) {
  return a.Left < left + width && left < a.Left + a.Width && a.Top < top + height && top < a.Top + a.Height;
}

} // namespace

TReportPreparation::TReportPreparation(const TCustomQuickRep& report, const TFontMetrics& metrics,
                                       TSysDataTexts sysData)
    : TReportPreparation(report, std::make_unique<DataSetRows>(report.DataSet), nullptr, metrics,
                         std::move(sysData)) {}

TReportPreparation::TReportPreparation(const TCustomQuickRep& report, TReportRows& rows,
                                       const TFontMetrics& metrics, TSysDataTexts sysData)
    : TReportPreparation(report, nullptr, &rows, metrics, std::move(sysData)) {}

TReportPreparation::TReportPreparation(const TCustomQuickRep& report, std::unique_ptr<TReportRows> ownRows,
                                       TReportRows* rows, const TFontMetrics& metrics, TSysDataTexts sysData)
    : report_(report), ownRows_(std::move(ownRows)), rows_(rows ? *rows : *ownRows_), metrics_(metrics),
      sysData_(std::move(sysData)), breaks_(report) {
  document_.PaperWidth = ToTenths(report.PaperWidth);
  document_.PaperLength = ToTenths(report.PaperLength);
}

void TReportPreparation::PrepareUntil(int pageCount) {
  if (step_ == Step::Start) Start();
  if (step_ == Step::Details) Details(pageCount, INT_MAX);
}

void TReportPreparation::PrepareRows(int rows) {
  if (step_ == Step::Start) {
    Start();
    --rows;
  }
  if (step_ == Step::Details) Details(INT_MAX, rows);
}

void TReportPreparation::Finish() {
  PrepareUntil(INT_MAX);
}

TPreparedDocument TReportPreparation::TakeDocument() {
  Finish();
  return std::move(document_);
}

int TReportPreparation::PageCount() const {
  assert(step_ != Step::Start);
  return breaks_.PageCount(rowCount_);
}

TPreparedDocument TReportPreparation::PreparePage(int page) {
  assert(step_ != Step::Start && page >= 2 && page <= PageCount());
  const int position = rows_.Position();
  TReportPreparation alone(report_, rows_, metrics_, sysData_);
  alone.StartAt(page, rowCount_);
  alone.PrepareUntil(1);
  rows_.Seek(position);
  alone.document_.Pages.resize(1);
  return std::move(alone.document_);
}

void TReportPreparation::Start() {
  StartPage();
  if (!rows_.First()) {
    EndPage();
    step_ = Step::Done;
    return;
  }
  rowCount_ = rows_.Count();
  PrintBand(report_.Band(rbTitle));
  PrintBand(report_.Band(rbColumnHeader));
  step_ = Step::Details;
}

// A page after the first starts as a break leaves it: the column header, then the band that did
// not fit on the page before.
void TReportPreparation::StartAt(int page, int rowCount) {
  const int first = breaks_.FirstRow(page, rowCount);
  rows_.Seek(first);
  detailNo_ = first;
  StartPage();
  PrintBand(report_.Band(rbColumnHeader));
  if (rows_.Eof()) {
    PrintBand(report_.Band(rbSummary));
    EndPage();
    step_ = Step::Done;
    return;
  }
  ++detailNo_;
  PrintBand(report_.Band(rbDetail));
  rows_.Next();
  step_ = Step::Details;
}

void TReportPreparation::Details(int pageCount, int rows) {
  const TQRBand* detail = report_.Band(rbDetail);
  while (!rows_.Eof()) {
    if (document_.PageCount() >= pageCount || rows-- <= 0) return;
    ++detailNo_;
    FitAndPrint(detail);
    rows_.Next();
  }
  FitAndPrint(report_.Band(rbSummary));
  EndPage();
  step_ = Step::Done;
}

void TReportPreparation::StartPage() {
  page_.Items.reserve(pageItems_);
  page_.Texts.reserve(pageTexts_);
  y_ = ToTenths(report_.TopMargin);
  ink_.clear();
  inkReach_.clear();
  inkBottom_ = 0;
}

void TReportPreparation::EndPage() {
  PrintElements(report_, 0, 0);
  pageItems_ = page_.Items.size();
  pageTexts_ = page_.Texts.size();
  page_.Items.shrink_to_fit();
  page_.Texts.squeeze();
  document_.Pages.push_back(std::move(page_));
  page_ = {};
}

void TReportPreparation::FitAndPrint(const TQRBand* band) {
  if (!band) return;
  if (!breaks_.Fits(y_, ToTenths(band->Height))) {
    EndPage();
    StartPage();
    PrintBand(report_.Band(rbColumnHeader));
  }
  PrintBand(band);
}

void TReportPreparation::PrintBand(const TQRBand* band) {
  if (!band) return;
  const int height = ToTenths(band->Height);
  const int left = ToTenths(report_.LeftMargin);
  const int width = ToTenths(report_.PaperWidth) - left - ToTenths(report_.RightMargin);
  AddFill(left, y_, width, height);
  PrintElements(*band, left, y_);
  y_ += height;
}

void TReportPreparation::PrintElements(const TQRElementOwner& owner, double left, double top) {
  const std::vector<TextPlan>& plans = PlansOf(owner);
  for (size_t i = 0; i < plans.size(); ++i)
    PrintElement(*owner.Elements()[i], plans[i], left, top);
}

void TReportPreparation::PrintElement(const TQRElement& element, const TextPlan& plan, double left,
                                      double top) {
  switch (element.ElementKind()) {
  case TQRElement::Kind::Label: {
    const auto& label = static_cast<const TQRLabel&>(element);
    PrintText(label, plan, label.Caption(), left, top);
    return;
  }
  case TQRElement::Kind::DBText: {
    const auto& text = static_cast<const TQRDBText&>(element);
    PrintText(text, plan, text.Value(plan.field), left, top);
    return;
  }
  case TQRElement::Kind::SysData: {
    const auto& data = static_cast<const TQRSysData&>(element);
    PrintText(data, plan, SysDataText(data.Data), left, top);
    return;
  }
  case TQRElement::Kind::Shape:
    PrintShape(static_cast<const TQRShape&>(element), left, top);
    return;
  }
}

void TReportPreparation::PrintShape(const TQRShape& shape, double left, double top) {
  const TDrawItem item = BoxItem(shape.Shape == qrsCircle ? TDrawItem::Ellipse : TDrawItem::Rectangle,
                                 left + ToTenths(shape.Box.Left), top + ToTenths(shape.Box.Top),
                                 ToTenths(shape.Box.Width), ToTenths(shape.Box.Height));
  page_.Items.push_back(item);
  AddInk(item);
}

// Valid until the next detail number.
QStringView TReportPreparation::SysDataText(TQRSysDataType data) {
  switch (data) {
  case qrsDate:
    return sysData_.Date;
  case qrsDateTime:
    return sysData_.DateTime;
  case qrsDetailNo: {
    // Written into the room the last one left, as a list prints one for every row.
    char digits[16];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), detailNo_).ptr;
    detailText_.resize(0);
    detailText_.append(QLatin1String(digits, end - digits));
    return detailText_;
  }
  }
  return {};
}

// The box is filled white, the lines are drawn from its top one line height apart (centred lines
// overflow equally on both sides), a line reaching more than 0.1 mm below the box ends the text,
// and the frame lines are drawn inside the box.
void TReportPreparation::PrintText(const TQRCustomLabel& label, const TextPlan& plan, QStringView value,
                                   double left, double top) {
  // Measured as the document's face: the labels of one face then share its name's characters,
  // which the metrics compare first.
  const TFontSpec& font = document_.Fonts[plan.fontIndex];
  const float boxLeft = left + ToTenths(label.Box.Left);
  const float boxTop = top + ToTenths(label.Box.Top);
  float boxWidth = ToTenths(label.Box.Width);
  const float boxHeight = ToTenths(label.Box.Height);

  // A value without a blank is one line however it is broken, which is most of a list's values.
  QStringList lines;
  const bool oneLine = label.AutoSize || !label.WordWrap || !value.contains(' ');
  if (label.AutoSize) boxWidth = metrics_.TextWidth(font, value);
  if (!oneLine) lines = BreakLines(value.toString(), boxWidth, metrics_, font);
  AddFill(boxLeft, boxTop, boxWidth, boxHeight);

  const double lineHeight = plan.lineHeight;
  const qsizetype lineCount = oneLine ? 1 : lines.size();
  for (qsizetype i = 0; i < lineCount; ++i) {
    const QStringView line = oneLine ? value : QStringView(lines[i]);
    const double lineTop = boxTop + i * lineHeight;
    if (lineTop + lineHeight > boxTop + boxHeight + kLineDropTolerance) break;
    if (line.isEmpty()) continue;
    TDrawItem item;
    item.ItemKind = TDrawItem::Text;
    item.Width = label.AutoSize ? boxWidth : metrics_.TextWidth(font, line); // an auto-sized box is its text
    item.Left = label.Alignment == taCenter ? boxLeft + (boxWidth - item.Width) / 2 : boxLeft;
    item.Top = lineTop;
    item.Height = lineHeight;
    item.FontIndex = plan.fontIndex;
    item.White = label.Font.Color == clWhite;
    item.TextStart = page_.Texts.size();
    item.TextLength = line.size();
    page_.Texts += line;
    page_.Items.push_back(item);
    if (!item.White) AddInk(item);
  }

  const TQRFrame& frame = label.Frame;
  auto bar = [&](float l, float t, float w, float h) {
    const TDrawItem item = BoxItem(TDrawItem::Bar, l, t, w, h);
    page_.Items.push_back(item);
    AddInk(item);
  };
  if (frame.DrawTop) bar(boxLeft, boxTop, boxWidth, kFrameLine);
  if (frame.DrawBottom) bar(boxLeft, boxTop + boxHeight - kFrameLine, boxWidth, kFrameLine);
  if (frame.DrawLeft) bar(boxLeft, boxTop, kFrameLine, boxHeight);
  if (frame.DrawRight) bar(boxLeft + boxWidth - kFrameLine, boxTop, kFrameLine, boxHeight);
}

// The paper is white, so a white fill is kept only where it covers something already drawn.
// Ink whose lowest edge so far (inkReach_) lies above the fill cannot be under it: only the ink
// after it is searched, which for a band is mostly the band just above it.
void TReportPreparation::AddFill(float left, float top, float width, float height) {
  if (top >= inkBottom_) return;
  const auto from =
      ink_.begin() + (std::upper_bound(inkReach_.begin(), inkReach_.end(), top) - inkReach_.begin());
  if (std::any_of(from, ink_.end(),
                  [&](const TDrawItem& ink) { return Overlaps(ink, left, top, width, height); }))
    page_.Items.push_back(BoxItem(TDrawItem::Fill, left, top, width, height));
}

void TReportPreparation::AddInk(const TDrawItem& item) {
  TDrawItem ink = item;
  ink.Left -= kInkMargin;
  ink.Top -= kInkMargin;
  ink.Width += 2 * kInkMargin;
  ink.Height += 2 * kInkMargin;
  ink_.push_back(ink);
  inkBottom_ = std::max(inkBottom_, ink.Top + ink.Height);
  inkReach_.push_back(inkBottom_);
}

// Worked out when the owner is first printed, element by element in printing order, so that the
// document's faces are numbered as before: in the order their first texts are printed.
const std::vector<TReportPreparation::TextPlan>& TReportPreparation::PlansOf(const TQRElementOwner& owner) {
  if (&owner == lastOwner_) return *lastPlans_;
  lastOwner_ = &owner;
  const auto [entry, made] = plans_.try_emplace(&owner);
  lastPlans_ = &entry->second;
  if (made)
    for (const auto& element : owner.Elements())
      lastPlans_->push_back(PlanOf(*element));
  return *lastPlans_;
}

TReportPreparation::TextPlan TReportPreparation::PlanOf(const TQRElement& element) {
  const auto text = [&](const TQRCustomLabel& label, const TField* field) {
    return TextPlan{document_.FontIndex(label.Font), metrics_.LineHeight(label.Font), field};
  };
  switch (element.ElementKind()) {
  case TQRElement::Kind::Label:
  case TQRElement::Kind::SysData:
    return text(static_cast<const TQRCustomLabel&>(element), nullptr);
  case TQRElement::Kind::DBText: {
    const auto& data = static_cast<const TQRDBText&>(element);
    return text(data, data.Field());
  }
  case TQRElement::Kind::Shape:
    break;
  }
  return {};
}
