/*
 * Gathers the events of one item across the numbers that corrections gave it, and lays them out as
 * a text table. ReadItemHistory asks the store for events by number, follows the corrections it
 * finds to further numbers and repeats until nothing new turns up. HistoryText then takes the
 * resulting list, already in SEQ order, and words each event through WhatHappened, given the same
 * number that was asked for.
 */
#include "ItemHistory.h"

#include <QSet>
#include <QStringList>
#include <limits>
#include <map>

namespace {

QString Shown(const QString& value) {
  return value.isEmpty() ? QStringLiteral("(none)") : value;
}

// "2027-01-02T19:07:03+01:00" as "2027-01-02 19:07:03 +01:00"; another text as it is.
QString ReadableTime(QString stamp) {
  // The date and time take 19 characters with the T at index 10. The search for the offset starts
  // after them, so the hyphens of the date are not taken for its sign, and a fraction of a second
  // is passed over.
  if (stamp.size() < 19 || stamp[10] != 'T') return stamp;
  stamp[10] = ' ';
  for (qsizetype i = 19; i < stamp.size(); ++i)
    if (stamp[i] == '+' || stamp[i] == '-' || stamp[i] == 'Z') return stamp.insert(i, ' ');
  return stamp;
}

// A correction names what changed, both changes joined by "; " when number and kind differ. For
// other events `number` is the one asked for, and an event stored under a different one gets " as"
// and that number. A word not in the map is shown as stored.
QString WhatHappened(const HistoryEvent& event, const QString& number) {
  const QString& word = event[EventField::Event];
  QString what;
  if (word == QLatin1String("corrected")) {
    QStringList changes;
    if (event[EventField::PreviousItem] != event[EventField::Item])
      changes << QStringLiteral("number corrected from %1 to %2")
                     .arg(Shown(event[EventField::PreviousItem]), Shown(event[EventField::Item]));
    if (event[EventField::PreviousKind] != event[EventField::Kind])
      changes << QStringLiteral("kind corrected from %1 to %2")
                     .arg(Shown(event[EventField::PreviousKind]), Shown(event[EventField::Kind]));
    what = changes.isEmpty() ? QStringLiteral("corrected") : changes.join("; ");
  } else {
    static const std::map<QString, QString> words{
        {"accepted", "accepted at the counter"}, {"sent", "sent on from the office"},
        {"received", "received for delivery"},   {"delivered", "delivered to the recipient"},
        {"returned", "returned to sender"},      {"deleted", "deleted from the desk's tables"},
    };
    const auto found = words.find(word);
    what = found != words.end() ? found->second : Shown(word);
    if (event[EventField::Item] != number)
      what += QStringLiteral(" as %1").arg(Shown(event[EventField::Item]));
  }
  if (!event[EventField::Code].isEmpty()) what += QStringLiteral(" (UPU %1)").arg(event[EventField::Code]);
  return what;
}

} // namespace

// Suppose event 5 corrects A to B and B is asked for. The first round reads B's events, finds 5
// and gives A the window 0 to 5; the second reads A's events; the third finds nothing new and ends
// the loop. A's event 2 is kept, while its event 9 was read but falls outside the window. On an
// error `events` is left as it was.
QString ReadItemHistory(EventStore& store, const QString& number, std::vector<HistoryEvent>& events) {
  // The seqs within which each number named the item: the asked number all along; a number it was
  // corrected to from the correction on, one it was corrected from up to the correction. Another
  // item that bore one of those numbers before or after stays out.
  struct Window {
    qint64 low, high;
  };
  std::map<QString, Window> windows{{number, {0, std::numeric_limits<qint64>::max()}}};
  // Keyed by seq, so an event fetched under both of its numbers is held once, and walking the map
  // gives SEQ order.
  std::map<qint64, HistoryEvent> read;
  QSet<QString> fetched;
  // Both ends count as inside, so the correction itself belongs to the old number's window and the
  // new one's.
  const auto within = [&](const QString& name, qint64 seq) {
    const auto window = windows.find(name);
    return window != windows.end() && window->second.low <= seq && seq <= window->second.high;
  };
  // A round that fetched a number or widened a window calls for another, as an event read earlier
  // may now lie within. Windows only grow, and each number is fetched once with all its events, so
  // a wider window needs no new query.
  for (bool changed = true; changed;) {
    QStringList next;
    for (const auto& [name, window] : windows)
      if (!fetched.contains(name)) next << name;
    for (const QString& name : next)
      fetched.insert(name);
    if (!next.isEmpty()) {
      const QString error = store.OfItems(next, [&](const EventView& view) {
        HistoryEvent& event = read[view.seq];
        // The views die when the callback returns, so the values are copied into strings here.
        for (int i = 0; i < kEventFields; ++i)
          event.values[i] = QString::fromUtf8(view.values[size_t(i)]);
        return true;
      });
      if (!error.isEmpty()) return error;
    }
    changed = !next.isEmpty();
    for (const auto& [seq, event] : read) {
      const QString &to = event[EventField::Item], &from = event[EventField::PreviousItem];
      // A correction of the kind alone links no numbers. A blank previous number is passed over
      // too, since following it would gather events that share nothing but the blank.
      if (event[EventField::Event] != QLatin1String("corrected") || to == from || from.isEmpty()) continue;
      const auto widen = [&](const QString& name, Window window) {
        // try_emplace leaves a known number's window alone; that window is then stretched to cover
        // both, and only a real change sets `changed`, or the loop would never end.
        auto [at, added] = windows.try_emplace(name, window);
        if (!added && (window.low < at->second.low || window.high > at->second.high)) {
          at->second = {std::min(window.low, at->second.low), std::max(window.high, at->second.high)};
          added = true;
        }
        changed = changed || added;
      };
      if (within(from, seq)) widen(to, {seq, std::numeric_limits<qint64>::max()});
      if (within(to, seq)) widen(from, {0, seq});
    }
  }
  events.clear();
  for (auto& [seq, event] : read)
    if (within(event[EventField::Item], seq) || within(event[EventField::PreviousItem], seq))
      events.push_back(std::move(event));
  return {};
}

QString HistoryText(const QString& number, const std::vector<HistoryEvent>& events) {
  if (events.empty())
    return QStringLiteral("No events of item %1 are kept (the end of day removes those older than the days "
                          "events-days sets).\n")
        .arg(number);
  struct Line {
    QString time, kind, office, counter, what;
  };
  // The headings are the first line of the table, so they count towards the column widths like any
  // event.
  std::vector<Line> lines{{"Time", "Kind", "Office", "Counter", "What happened"}};
  for (const HistoryEvent& event : events)
    lines.push_back({ReadableTime(event[EventField::Stamp]), event[EventField::Kind],
                     event[EventField::Office], event[EventField::Counter], WhatHappened(event, number)});
  qsizetype widths[4] = {};
  for (const Line& line : lines) {
    widths[0] = std::max(widths[0], line.time.size());
    widths[1] = std::max(widths[1], line.kind.size());
    widths[2] = std::max(widths[2], line.office.size());
    widths[3] = std::max(widths[3], line.counter.size());
  }
  QString text = QStringLiteral("Item %1: %2 %3, oldest first\n\n")
                     .arg(number)
                     .arg(events.size())
                     .arg(events.size() == 1 ? "event" : "events");
  // Columns are padded to their widest text plus two spaces: a time of 26 characters fills 28. The
  // last column is not padded, so lines get no trailing spaces from it.
  for (const Line& line : lines)
    text += line.time.leftJustified(widths[0] + 2) + line.kind.leftJustified(widths[1] + 2) +
            line.office.leftJustified(widths[2] + 2) + line.counter.leftJustified(widths[3] + 2) + line.what +
            '\n';
  return text;
}
