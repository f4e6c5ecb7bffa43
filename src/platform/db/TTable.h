#pragma once

#include "TDataSet.h"

// A table object: all rows of one table file in the working directory ("PISMA.DB"), optionally
// narrowed by a filter expression in the statement dialect ("PRIMALAC <> ''"). A name without an
// extension names "<NAME>.DB". Changing the filter (or Filtered) of an open table reads it again.
class TTable : public TDataSet {
public:
  explicit TTable(QString name);

  const QString& TableName() const { return tableName_; }
  void SetTableName(const QString& fileName);

  const QString& Filter() const { return filter_; }
  void SetFilter(const QString& expression);
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool on);

  void RefreshForReport() override {
    if (Active()) Refresh();
  }

protected:
  Source Describe() override;

private:
  void Reopen();
  QString tableName_;
  QString filter_;
  bool filtered_ = false;
};
