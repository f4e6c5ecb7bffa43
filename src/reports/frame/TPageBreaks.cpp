/*
 * Works out page breaks by arithmetic: the constructor turns band heights into how many details
 * page 1 and each further page hold, and PageCount and FirstRow calculate from those two numbers.
 */
#include "TPageBreaks.h"

#include "TCustomQuickRep.h"

#include <algorithm>
#include <cassert>
#include <climits>

TPageBreaks::TPageBreaks(const TCustomQuickRep& report)
    : top_(ToTenths(report.TopMargin)),
      pageEnd_(ToTenths(report.PaperLength) - ToTenths(report.BottomMargin)) {
  auto height = [&](TQRBandType type, bool* has = nullptr) {
    const TQRBand* band = report.Band(type);
    if (has) *has = band != nullptr;
    return band ? ToTenths(band->Height) : 0;
  };
  title_ = height(rbTitle);
  header_ = height(rbColumnHeader);
  detail_ = height(rbDetail, &hasDetail_);
  summary_ = height(rbSummary, &hasSummary_);
  firstPage_ = Capacity(top_ + title_ + header_);
  // At least 1, so a detail too tall for the page still gets one and PageCount never divides by
  // zero.
  otherPage_ = std::max(1, Capacity(top_ + header_));
}

// From y = 339 to a page end of 2843, details 106 high give 2503 / 106 = 23.
int TPageBreaks::Capacity(long long y) const {
  if (!hasDetail_) return INT_MAX;
  if (detail_ == 0) return Fits(y, 0) ? INT_MAX : 0;
  // Detail i fits when y + (i + 1) * height < pageEnd.
  return pageEnd_ - y - detail_ <= 0 ? 0 : int((pageEnd_ - y - 1) / detail_);
}

int TPageBreaks::PageCount(int rows) const {
  if (rows == 0) return 1;
  int pages = 1;
  long long y = top_ + title_ + header_;
  if (rows <= firstPage_) {
    y += hasDetail_ ? (long long)rows * detail_ : 0;
  } else {
    const int further = rows - firstPage_;
    pages += (further + otherPage_ - 1) / otherPage_;
    y = top_ + header_ + (long long)(further - (pages - 2) * otherPage_) * detail_;
  }
  if (hasSummary_ && !Fits(y, summary_)) ++pages;
  return pages;
}

int TPageBreaks::FirstRow(int page, int rows) const {
  assert(page >= 1 && page <= PageCount(rows));
  if (page == 1) return 0;
  // With 23 details on page 1 and 24 on the others, page 3 starts at row 47.
  return int(std::min<long long>(rows, firstPage_ + (long long)(page - 2) * otherPage_));
}
