#pragma once

#include "TDataSet.h"
#include "TParam.h"
#include "TStrings.h"

#include <vector>

// A statement object in the dialect of Statement.h. Changing its SQL lines closes it, drops the
// former parameters and takes the new ones from the text, in order of appearance, each name once.
// A parameter takes part as set: text as text, a date as that day, a date and time at midnight
// as that day (so it equals a DATUM of the same day). Opening with a parameter that was never
// set fails with "No value for parameter '<name>'".
class TQuery : public TDataSet {
public:
  explicit TQuery(QString name);

  TStrings* SQL() { return &sql_; }

  // Parameters by 0-based position, or by name without regard to case; an unknown name fails
  // with "Parameter '<name>' not found".
  int ParamCount() const;
  TParam* Params(int index);
  TParam* ParamByName(const QString& name);

  // A live result of a SELECT of all fields: Delete and Edit on it change the stored item.
  // Without it, and for a COUNT, the result is read-only ("Cannot modify a read-only dataset").
  bool RequestLive() const { return requestLive_; }
  void SetRequestLive(bool on) { requestLive_ = on; }

  // Runs a DELETE. Refused while the query is open ("Cannot perform this operation on an open
  // dataset").
  void ExecSQL();

protected:
  Source Describe() override;

private:
  void SqlChanged();
  TStrings sql_;
  std::vector<TParam> params_;
  bool requestLive_ = false;
};
