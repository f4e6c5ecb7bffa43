#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// The desk's one short date format, written and read the same way everywhere: the locale's
// numeric short date format with a four-digit year, or "dd.MM.yyyy" where the locale has none.
QString ShortDateFormat();
QString DateToText(const QDate& date);
// Accepts what DateToText writes and what a clerk naturally types in that order: one or two
// digits for day and month, a two-digit year read in the current century, an optional trailing
// separator. Anything else gives no date.
std::optional<QDate> TextToDate(const QString& text);
// Where TextToDate finds today, for the century: the desk's clock (platform/ui/Clock.h installs it
// here), the system date until one is installed or after null.
void SetDateToday(QDate (*today)());

// Numbers in general notation with the locale's decimal separator (24680, not 24680.00).
QString FloatToText(double value);
// Whether FloatToText writes the number a text stands for as that very text: plain digits of a
// whole number below 1e15, as a store writes it, where the locale writes integers as C does. A
// list then shows a store's text without reading the number.
bool ShownAsWritten(QStringView number);
// Reads a decimal number with '.' or ',' as its decimal separator in every locale, and no group
// separator: an optional sign, digits with at most one separator, an optional exponent (E or e).
// Anything else (two separators, blanks, other characters) gives no number.
std::optional<double> TextToFloat(const QString& text);

// The text a field shows for a value: blank, a date in the short date format, a number in
// general notation.
QString DisplayOf(const QVariant& value);
// A date as stored: 'yyyy-MM-dd'.
QString StoredDate(const QDate& date);
// What a field value is written as.
QVariant StoredValue(const QVariant& value);
