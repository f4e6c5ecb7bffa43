#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

// The item events a store keeps in its table "ITEM EVENTS" (beside PISMA: in PISMA.DB in a folder,
// in the office's schema on a server), read for postdesk-events. Everything one EventStore reads
// comes from one snapshot of the table, so that what it prints is what had committed when it
// opened, and a SEQ it has not printed is one that was not there yet.

// The fields of an event, in the order they are read and printed.
enum class EventField { Seq, Item, Kind, Event, Code, Office, Stamp, Counter, PreviousItem, PreviousKind };
inline constexpr int kEventFields = 10;

// One event as the store holds it: each value its UTF-8 text as stored (SEQ in decimal digits), an
// empty view for a blank value (NULL or the empty text). Valid only while the reader calls back.
struct EventView {
  std::array<QByteArrayView, kEventFields> values;
  qint64 seq = 0;
};

// Given each event in SEQ order; returns false to stop reading (the output failed).
using EventSink = std::function<bool(const EventView&)>;

class EventStore {
public:
  // Opens `store`, a folder or a libpq connection string, and takes its snapshot; null with
  // `error` (one line, never a password) when it cannot be opened or holds no events table.
  static std::unique_ptr<EventStore> Open(const QString& store, QString& error);
  virtual ~EventStore() = default;

  // The events whose SEQ is greater than `after`, in SEQ order. An empty text when every one was
  // read (or the sink stopped), else why reading failed.
  virtual QString After(qint64 after, const EventSink& each) = 0;
  // The events in SEQ order whose ITEM or "PREVIOUS ITEM" is one of `numbers`.
  virtual QString OfItems(const QStringList& numbers, const EventSink& each) = 0;
};
