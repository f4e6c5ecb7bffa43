#pragma once

#include <QDate>
#include <QString>

// Today's date without a time of day, from the clock seam.
QDate Date();
// The current date and time, from the clock seam.
QDateTime Now();
// Date in the desk's short date format.
QString DateToStr(const QDate& date);
// Fails with EDatabaseError "'<text>' is not a valid date".
QDate StrToDate(const QString& text);
// Time in the locale's long time format.
QString TimeToStr(const QTime& time);
