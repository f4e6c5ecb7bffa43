#pragma once

#include <QString>

// The step of an item that the desk's deletions of items stand for while one of these lives: the
// store marks the transaction of each write with it, and the item events' trigger writes that step
// for a deleted item instead of "deleted" (store/ItemEvents.h). One thread writes, so one cause for
// the process; an inner cause stands for its scope alone.
class EventCause {
public:
  // `event`: "delivered", "sent" or "returned".
  explicit EventCause(const QString& event);
  ~EventCause();
  EventCause(const EventCause&) = delete;
  EventCause& operator=(const EventCause&) = delete;

  // The cause in force; empty when none.
  static const QString& Current();

private:
  QString outer_;
};
