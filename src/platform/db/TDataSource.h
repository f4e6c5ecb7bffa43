#pragma once

#include <functional>
#include <map>

class TDataSet;

enum class TDataEvent {
  DataSetChange, // opened, closed or re-read: every row may differ
  RecordChange,  // the current row moved, or its contents changed
  StateChange,   // browse / edit / insert changed
};

// Links data-aware controls to a dataset. The dataset knows nothing of widgets: controls
// subscribe plain callbacks and are told what changed.
class TDataSource {
public:
  using Listener = std::function<void(TDataEvent)>;

  explicit TDataSource(TDataSet* dataSet = nullptr);
  ~TDataSource();
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);

  // Returns a handle for Unsubscribe.
  int Subscribe(Listener listener);
  void Unsubscribe(int handle);

  // Called by the dataset.
  void Notify(TDataEvent event);

private:
  TDataSet* dataSet_ = nullptr;
  std::map<int, Listener> listeners_;
  int nextHandle_ = 1;
};
