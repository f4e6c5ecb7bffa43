#pragma once

class TCustomQuickRep;

// Where the pages of a report break, from its band heights alone: no band grows with its values,
// so the page of every row follows from the number of rows, and a page can be prepared without
// the pages before it. Positions and heights are whole tenths of a millimetre.
//
// Page 1 holds the title, the column header and then as many details as fit. Every further page
// starts with the column header and the band that did not fit on the page before (printed
// whether or not it fits), then as many details as fit. After the last detail the summary fits
// or starts one more page.
class TPageBreaks {
public:
  explicit TPageBreaks(const TCustomQuickRep& report);

  // The fit check: a band fits at `y` when its height is less than the space left on the page.
  bool Fits(long long y, int height) const { return height < pageEnd_ - y; }

  // Pages for that many rows; without rows one page without bands.
  int PageCount(int rows) const;
  // 0-based index of the first row on `page` (1-based, within PageCount(rows)); `rows` on a page
  // that holds only the summary.
  int FirstRow(int page, int rows) const;

private:
  // Details that fit one below the other from `y` on.
  int Capacity(long long y) const;

  int top_, pageEnd_;
  int title_ = 0, header_ = 0, detail_ = 0, summary_ = 0;
  bool hasDetail_ = false, hasSummary_ = false;
  int firstPage_; // details on page 1
  int otherPage_; // details on every further page, at least the one that did not fit before
};
