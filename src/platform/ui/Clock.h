#pragma once

#include <QDate>
#include <QDateTime>

// Where today and the current time come from. Tests install their own to set today.
class TClock {
public:
  virtual ~TClock() = default;
  virtual QDateTime Now() const { return QDateTime::currentDateTime(); }
};

// The clock in use; the system clock unless a test installed another (not owned).
const TClock& Clock();
void SetClock(const TClock* clock);
