/*
 * Each object saves the cause it replaces and restores it, so nested ones must end innermost
 * first.
 */
#include "EventCause.h"

namespace {

QString& Cause() {
  static QString cause;
  return cause;
}

} // namespace

EventCause::EventCause(const QString& event) : outer_(Cause()) {
  Cause() = event;
}

EventCause::~EventCause() {
  Cause() = outer_;
}

const QString& EventCause::Current() {
  return Cause();
}
