#include "TDataSource.h"

#include "TDataSet.h"

TDataSource::TDataSource(TDataSet* dataSet) {
  SetDataSet(dataSet);
}

// Controls that went first have unsubscribed; the others are told to let go.
TDataSource::~TDataSource() {
  if (dataSet_) dataSet_->DetachDataSource(this);
  Notify(TDataEvent::Destroyed);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) dataSet_->DetachDataSource(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->AttachDataSource(this);
  Notify(TDataEvent::DataSetChange);
}

int TDataSource::Subscribe(Listener listener) {
  const int handle = nextHandle_++;
  listeners_.emplace(handle, std::move(listener));
  return handle;
}

void TDataSource::Unsubscribe(int handle) {
  listeners_.erase(handle);
}

void TDataSource::Notify(TDataEvent event) {
  // A listener may unsubscribe (itself or another) while being told.
  const std::map<int, Listener> listeners = listeners_;
  for (const auto& [handle, listener] : listeners)
    if (listeners_.count(handle)) listener(event);
}
