/*
 * Each setter stores the value together with its type tag, which TQuery reads to tell an unset
 * parameter from a blank one.
 */
#include "TParam.h"

void TParam::SetAsString(const QString& value) {
  type_ = TParamType::ftString;
  value_ = value;
}

void TParam::SetAsDate(const QDate& value) {
  type_ = TParamType::ftDate;
  value_ = value;
}

void TParam::SetAsDateTime(const QDateTime& value) {
  type_ = TParamType::ftDateTime;
  value_ = value;
}
