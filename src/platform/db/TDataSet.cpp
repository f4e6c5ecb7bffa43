/*
 * Ties a dataset's lifetime to its cursor, rows and list of attached data sources.
 */
#include "TDataSet.h"

#include "platform/db/dataset/DataSet_p.h"

#include <algorithm>

// rows_ refers to *cursor_, so cursor_ must stay declared first.
TDataSet::TDataSet(QString name)
    : name_(std::move(name)), cursor_(std::make_unique<Cursor>()), rows_(std::make_unique<Rows>(*cursor_)) {}

TDataSet::~TDataSet() {
  // A copy, since a DetachDataSource call during the loop would erase from sources_ and invalidate
  // its iterators.
  const std::vector<TDataSource*> sources = sources_;
  for (TDataSource* source : sources)
    source->SetDataSet(nullptr);
}

void TDataSet::AttachDataSource(TDataSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void TDataSet::DetachDataSource(TDataSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}
