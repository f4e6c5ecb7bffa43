#pragma once

#include "platform/db/TDataSource.h"

#include <QString>
#include <functional>

class TDataSet;
class TField;

// A control that shows data of a data source: its window finds it among its children.
class TDataAware {
public:
  virtual TDataSource* DataSource() const = 0;

protected:
  ~TDataAware() = default;
};

// What every data-aware control shares: the data source it observes (subscribed for the link's
// life), the name of its field, and the way a control's text reaches the field.
class TDBFieldLink {
public:
  // `changed` is told of every event of the data source, and of a change of source or field.
  explicit TDBFieldLink(std::function<void(TDataEvent)> changed);
  ~TDBFieldLink();
  TDBFieldLink(const TDBFieldLink&) = delete;
  TDBFieldLink& operator=(const TDBFieldLink&) = delete;

  TDataSource* DataSource() const { return source_; }
  // The source is not owned; when it is destroyed first the link lets go of it.
  void SetDataSource(TDataSource* source);
  const QString& DataField() const { return fieldName_; }
  void SetDataField(const QString& name);

  // Null without a source or while the source has no dataset.
  TDataSet* DataSet() const;
  // Null while the dataset is closed or has no field of that name.
  TField* Field() const;
  // The field's text in the current row; empty without a field.
  QString Text() const;
  // A row is being entered or edited.
  bool Editing() const;

  // Typing: makes the current row editable (on an empty set a new row), then gives the text to
  // the field. Without a field nothing happens. Runs at the event boundary, so a refusal shows
  // in the default error box; returns whether the field took the text.
  bool Edit(const QString& text);
  // Text from code: given to the field only while a row is being entered or edited.
  void Assign(const QString& text);
  // True while Edit or Assign gives the control's own text to the field: the field's echo must
  // not be shown back into the control.
  bool Writing() const { return writing_; }

private:
  std::function<void(TDataEvent)> changed_;
  TDataSource* source_ = nullptr;
  int subscription_ = 0;
  QString fieldName_;
  bool writing_ = false;
};
