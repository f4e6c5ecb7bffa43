#include "SysUtils.h"

#include "Clock.h"
#include "platform/db/Conversions.h"
#include "platform/db/EDatabaseError.h"

#include <QLocale>

QDate Date() {
  return Clock().Now().date();
}

QDateTime Now() {
  return Clock().Now();
}

QString DateToStr(const QDate& date) {
  return DateToText(date);
}

QDate StrToDate(const QString& text) {
  if (auto date = TextToDate(text)) return *date;
  throw EDatabaseError(QStringLiteral("'%1' is not a valid date").arg(text));
}

QString TimeToStr(const QTime& time) {
  const QLocale locale;
  // Long time formats may end in a zone name; the desk shows wall-clock time only.
  QString format = locale.timeFormat(QLocale::LongFormat);
  format.remove(QLatin1Char('t'));
  return locale.toString(time, format.trimmed());
}
