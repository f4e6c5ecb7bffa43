#include "Clock.h"

#include "platform/db/Conversions.h"

namespace {
const TClock systemClock;
const TClock* current = &systemClock;
} // namespace

const TClock& Clock() {
  return *current;
}

void SetClock(const TClock* clock) {
  current = clock ? clock : &systemClock;
  // A two-digit year is read in the century of the desk's today.
  SetDateToday([] { return Clock().Now().date(); });
}
