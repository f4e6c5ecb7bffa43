#pragma once

#include <QString>
#include <QVariant>

class TDataSet;

enum class TFieldType { ftString, ftDate, ftFloat, ftInteger };

// One declared field: name, type and, for text, width in characters (0 otherwise).
struct TFieldDef {
  QString Name;
  TFieldType DataType;
  int Size = 0;
};

// What a field reads and writes through: the current row of its dataset, where the row being
// entered or edited shows the texts given to it. Field indexes are 0-based.
class TFieldValues {
public:
  virtual QVariant FieldValue(int fieldIndex) = 0;
  virtual QString FieldText(int fieldIndex) = 0;
  virtual void SetFieldText(int fieldIndex, const QString& text) = 0;

protected:
  ~TFieldValues() = default;
};

// A field of a dataset, owned by the dataset. It reads and writes the dataset's current row.
//
// Reading gives the display text of the current row: blank is "", a number is shown in general
// notation (24680, not 24680.00), a date in the desk's short date format. While the row is being
// entered or edited, a field that was given a text shows that text.
//
// SetAsString only records the text in the row's edit buffer and marks the field changed; the
// conversion (cut to width, date, number) happens when the row is written, and a failed
// conversion leaves the row unwritten and still being entered or edited.
class TField {
public:
  // `values` is the dataset's, and outlives the field.
  TField(TDataSet* dataSet, TFieldValues* values, TFieldDef def, int index);

  const QString& FieldName() const { return def_.Name; }
  TFieldType DataType() const { return def_.DataType; }
  int Size() const { return def_.Size; }
  int Index() const { return index_; }
  TDataSet* DataSet() const { return dataSet_; }

  bool IsNull() const;
  QVariant Value() const;
  QString AsString() const;
  // Fails with "Dataset not in edit or insert mode" unless a row is being entered or edited.
  void SetAsString(const QString& text);

private:
  TDataSet* dataSet_;
  TFieldValues* values_;
  TFieldDef def_;
  int index_;
};
