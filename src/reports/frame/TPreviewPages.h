#pragma once

#include "TPreparedDocument.h"

#include <optional>

class TReportPreparation;

// The pages a preview shows: those of its preparation, which may still be running, or those of
// a loaded file. While the preparation runs, every page is there already: the number of pages
// is known once it has started, and a page it has not reached yet is prepared alone when it is
// shown, equal to the page the preparation makes later.
class TPreviewPages {
public:
  // Not owned; started (its first page prepared) before the pages are asked for.
  explicit TPreviewPages(TReportPreparation& preparation) : preparation_(preparation) {}

  int PageCount() const;
  // Every page is prepared: the preparation has finished, or a file was loaded.
  bool Prepared() const;
  bool Loaded() const { return loaded_.has_value(); }
  // The pages prepared so far, or those of a loaded file.
  const TPreparedDocument& Document() const;

  // Where page `page` (1-based, within PageCount()) is: a document and the page's 1-based number
  // in it. The document stays until the next call.
  std::pair<const TPreparedDocument*, int> Page(int page);

  // The pages of a file are shown instead of the preparation's.
  void Load(TPreparedDocument document);
  // Prepares the pages that are still missing.
  void Finish();

private:
  TReportPreparation& preparation_;
  std::optional<TPreparedDocument> loaded_;
  // The last page prepared alone, and its number.
  TPreparedDocument alone_;
  int alonePage_ = 0;
};
