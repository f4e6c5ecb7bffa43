/*
 * Hands out one replaceable clock; SetClock(nullptr) brings the system clock back.
 */
#include "Clock.h"

namespace {
const TClock systemClock;
const TClock* current = &systemClock;
} // namespace

const TClock& Clock() {
  return *current;
}

void SetClock(const TClock* clock) {
  current = clock ? clock : &systemClock;
}
