#pragma once

#include "TDataSet.h"
#include "TParam.h"
#include "TStrings.h"

#include <vector>

// A statement object. Its SQL lines are changed while it is closed; changing them drops the
// former parameters and takes the new ones from the text, in order of appearance.
class TQuery : public TDataSet {
public:
  explicit TQuery(QString name);

  TStrings* SQL() { return &sql_; }

  // Parameters by 0-based position, or by name without regard to case; an unknown name fails
  // with "Parameter '<name>' not found".
  int ParamCount() const;
  TParam* Params(int index);
  TParam* ParamByName(const QString& name);

  // A live result of a SELECT of all fields with a WHERE clause: Delete and Edit on it change
  // the stored item.
  bool RequestLive() const { return requestLive_; }
  void SetRequestLive(bool on) { requestLive_ = on; }

  // Runs a DELETE. Refused while the query is open.
  void ExecSQL();

protected:
  Source Describe() override;

private:
  void SqlChanged();
  TStrings sql_;
  std::vector<TParam> params_;
  bool requestLive_ = false;
};
