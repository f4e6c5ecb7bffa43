#pragma once

#include <functional>
#include <map>

class TDataSet;

enum class TDataEvent {
  DataSetChange, // opened, closed or re-read: every row may differ
  RecordChange,  // the current row moved, or its contents changed
  StateChange,   // browse / edit / insert changed
  Destroyed,     // the data source is going away: its listeners must let go of it
};

// Links data-aware controls to a dataset. The dataset knows nothing of widgets: controls
// subscribe plain callbacks and are told what changed. A form's controls may outlive its data
// sources (controls go with the window, after the form's members), so a data source tells its
// listeners when it is destroyed.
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
