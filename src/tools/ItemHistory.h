#pragma once

#include "EventStore.h"

#include <QString>
#include <vector>

// One item's events as postdesk-events --item shows them to the office's supervisor.

struct HistoryEvent {
  QString values[kEventFields]; // as EventView's, empty for a blank value

  const QString& operator[](EventField field) const { return values[size_t(field)]; }
};

// The events of the item `number` in SEQ order: those under that number, and, as a correction
// links two numbers, those under the number it was corrected from (up to the correction) or to
// (from the correction on), so the journey reads whole whichever of its numbers the question
// names. An empty text on success, else why reading failed.
QString ReadItemHistory(EventStore& store, const QString& number, std::vector<HistoryEvent>& events);

// The history as lines for a person: a heading, then a line per event with its local time and
// UTC offset, the kind, office and counter, and what happened in words (a correction with both
// numbers or kinds; an event under another number of the item names that number).
QString HistoryText(const QString& number, const std::vector<HistoryEvent>& events);
