/*
 * Chooses the source of the pages a preview shows: a loaded file wins over the preparation, and a
 * page the preparation has not reached is prepared alone and kept.
 */
#include "TPreviewPages.h"

#include "TReportPreparation.h"

int TPreviewPages::PageCount() const {
  if (loaded_) return loaded_->PageCount();
  return preparation_.Finished() ? preparation_.Document().PageCount() : preparation_.PageCount();
}

bool TPreviewPages::Prepared() const {
  return loaded_ || preparation_.Finished();
}

const TPreparedDocument& TPreviewPages::Document() const {
  return loaded_ ? *loaded_ : preparation_.Document();
}

std::pair<const TPreparedDocument*, int> TPreviewPages::Page(int page) {
  if (loaded_ || page <= Document().PageCount()) return {&Document(), page};
  // Showing the same page again, as after a zoom or resize, reuses the kept one.
  if (alonePage_ != page) {
    alone_ = preparation_.PreparePage(page);
    alonePage_ = page;
  }
  return {&alone_, 1};
}

void TPreviewPages::Load(TPreparedDocument document) {
  loaded_ = std::move(document);
}

void TPreviewPages::Finish() {
  preparation_.Finish();
}
