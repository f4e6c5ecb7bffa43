#include "Conversions.h"

#include <algorithm>
#include <cmath>

#include <QLocale>
#include <QRegularExpression>

namespace {

// A short date format is numeric when it holds one run each of d, M and y, no run of d or M
// longer than two letters (those are names), and no other letters.
bool IsNumericDateFormat(const QString& format) {
  int runs[3] = {0, 0, 0};
  for (int i = 0; i < format.size();) {
    const QChar c = format[i];
    int j = i;
    while (j < format.size() && format[j] == c)
      ++j;
    const int length = j - i;
    if (c == 'd' || c == 'M') {
      if (length > 2) return false;
      ++runs[c == 'd' ? 0 : 1];
    } else if (c == 'y') {
      ++runs[2];
    } else if (c.isLetter() || c == '\'') {
      return false;
    }
    i = j;
  }
  return runs[0] == 1 && runs[1] == 1 && runs[2] == 1;
}

QString ComputeShortDateFormat() {
  QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
  if (!IsNumericDateFormat(format)) return QStringLiteral("dd.MM.yyyy");
  static const QRegularExpression years(QStringLiteral("y+"));
  format.replace(years, QStringLiteral("yyyy"));
  return format;
}

// The pattern that reads a date in the short date format: one or two digits for day and month,
// two or four for the year, the format's separators, and an optional trailing separator.
struct DatePattern {
  QRegularExpression regex;
  int day = 0, month = 0, year = 0; // capture group numbers
};

DatePattern BuildDatePattern(const QString& format) {
  DatePattern pattern;
  QString regex = QStringLiteral("^");
  QString firstSeparator, pendingLiteral;
  int group = 0;
  bool trailingLiteral = false;
  for (int i = 0; i < format.size();) {
    const QChar c = format[i];
    int j = i;
    while (j < format.size() && format[j] == c)
      ++j;
    if (c == 'd' || c == 'M' || c == 'y') {
      regex += QRegularExpression::escape(pendingLiteral);
      if (group > 0 && firstSeparator.isEmpty()) firstSeparator = pendingLiteral;
      pendingLiteral.clear();
      ++group;
      if (c == 'd') {
        regex += QStringLiteral("(\\d{1,2})");
        pattern.day = group;
      } else if (c == 'M') {
        regex += QStringLiteral("(\\d{1,2})");
        pattern.month = group;
      } else {
        regex += QStringLiteral("(\\d{4}|\\d{2})");
        pattern.year = group;
      }
      trailingLiteral = false;
    } else {
      pendingLiteral += format.mid(i, j - i);
      trailingLiteral = true;
    }
    i = j;
  }
  const QString trailing = trailingLiteral ? pendingLiteral : firstSeparator;
  if (!trailing.isEmpty()) regex += QStringLiteral("(?:%1)?").arg(QRegularExpression::escape(trailing));
  regex += '$';
  pattern.regex.setPattern(regex);
  return pattern;
}

// Read once, as the short date format is.
const QLocale& NumberLocale() {
  static const QLocale locale = [] {
    QLocale system = QLocale::system();
    system.setNumberOptions(QLocale::OmitGroupSeparator);
    return system;
  }();
  return locale;
}

} // namespace

QString ShortDateFormat() {
  static const QString format = ComputeShortDateFormat();
  return format;
}

QString DateToText(const QDate& date) {
  if (!date.isValid()) return {};
  return date.toString(ShortDateFormat());
}

namespace {
QDate (*dateToday)() = nullptr;
} // namespace

void SetDateToday(QDate (*today)()) {
  dateToday = today;
}

std::optional<QDate> TextToDate(const QString& text) {
  static const DatePattern pattern = BuildDatePattern(ShortDateFormat());
  const QRegularExpressionMatch match = pattern.regex.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const QString yearText = match.captured(pattern.year);
  int year = yearText.toInt();
  if (yearText.size() == 2) year += (dateToday ? dateToday() : QDate::currentDate()).year() / 100 * 100;
  const QDate date(year, match.captured(pattern.month).toInt(), match.captured(pattern.day).toInt());
  if (!date.isValid()) return std::nullopt;
  return date;
}

namespace {

// Whether the locale writes integers as C does: its digits and minus sign.
bool PlainIntegers() {
  static const bool plain = NumberLocale().toString(qlonglong(-1234567890)) == "-1234567890";
  return plain;
}

} // namespace

QString FloatToText(double value) {
  // A whole number (the desk's amounts) reads the same in general notation as an integer, which
  // is written without the search for the shortest digits (a list prints thousands of them).
  if (std::abs(value) < 1e15 && value == std::trunc(value) && !(value == 0 && std::signbit(value))) {
    if (!PlainIntegers()) return NumberLocale().toString(qlonglong(value));
    // A list prints the same amount row after row: its text is made once.
    thread_local qlonglong lastNumber = 0;
    thread_local QString lastText;
    if (lastText.isNull() || qlonglong(value) != lastNumber) {
      lastNumber = qlonglong(value);
      lastText = QString::number(lastNumber);
    }
    return lastText;
  }
  return NumberLocale().toString(value, 'g', 15);
}

bool ShownAsWritten(QStringView number) {
  const QStringView digits = number.startsWith('-') ? number.mid(1) : number;
  // Below 1e15, and without a leading zero (the one digit "0" aside, but not "-0").
  if (digits.isEmpty() || digits.size() > 15 || (digits[0] == '0' && number.size() > 1)) return false;
  return PlainIntegers() &&
         std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

std::optional<double> TextToFloat(const QString& text) {
  // Either separator, whatever the locale: a clerk types the one on the key at hand, and an
  // amount is typed without grouping, so one separator can only be the decimal one.
  static const QRegularExpression number(
      QStringLiteral("^([+-]?)(\\d*)(?:[.,](\\d*))?(?:[eE]([+-]?\\d+))?$"));
  const QRegularExpressionMatch match = number.match(text);
  if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty())) return std::nullopt;
  QString plain = match.captured(1) + (match.captured(2).isEmpty() ? "0" : match.captured(2));
  if (!match.captured(3).isEmpty()) plain += '.' + match.captured(3);
  if (!match.captured(4).isEmpty()) plain += 'e' + match.captured(4);
  bool ok = false;
  const double value = QLocale::c().toDouble(plain, &ok);
  if (!ok) return std::nullopt;
  return value;
}

QString DisplayOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return {};
  switch (value.typeId()) {
  case QMetaType::QDate:
    return DateToText(value.toDate());
  case QMetaType::Double:
    return FloatToText(value.toDouble());
  default:
    return value.toString();
  }
}

QString StoredDate(const QDate& date) {
  return date.toString(Qt::ISODate);
}

QVariant StoredValue(const QVariant& value) {
  if (value.typeId() == QMetaType::QDate) return StoredDate(value.toDate());
  return value;
}
