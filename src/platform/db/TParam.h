#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

enum class TParamType { ftUnknown, ftString, ftDate, ftDateTime };

// A statement parameter (":VRSTA"). Its value takes part in the next open or execution.
class TParam {
public:
  explicit TParam(QString name) : name_(std::move(name)) {}

  const QString& Name() const { return name_; }
  TParamType DataType() const { return type_; }
  const QVariant& Value() const { return value_; }

  void SetAsString(const QString& value);
  void SetAsDate(const QDate& value);
  void SetAsDateTime(const QDateTime& value);

private:
  QString name_;
  TParamType type_ = TParamType::ftUnknown;
  QVariant value_;
};
