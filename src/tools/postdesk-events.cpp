// postdesk-events [--after SEQ] [--csv] [FOLDER | CONNECTION]: prints the item events whose SEQ is
// greater than SEQ, in SEQ order, as JSON Lines or CSV, and then the last SEQ it printed (SEQ itself
// when none) on standard error, so a collector run from a timer passes that on to its next run and
// takes each event once. postdesk-events --item NUMBER [FOLDER | CONNECTION]: one item's history for a
// person. Without a store on the command line, the server POSTDESK_DATABASE or the settings file
// names. Exit codes: 0 done, 1 failed (the reason on standard error, one line; no SEQ then), 2 usage.
#include "EventLines.h"
#include "EventStore.h"
#include "ItemHistory.h"
#include "ToolStore.h"
#include "options/ProgramOptions.h"

#include <QByteArray>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const ProgramUsage usage{"postdesk-events",
                         "Usage: postdesk-events [--after SEQ] [--csv] [FOLDER | CONNECTION-STRING]\n"
                         "       postdesk-events --item NUMBER [FOLDER | CONNECTION-STRING]\n"
                         "Prints the item events whose sequence number is greater than SEQ (0 when not\n"
                         "given), in that order, one JSON object a line (or CSV with --csv), and then\n"
                         "the last sequence number printed (SEQ when none) on standard error, for the\n"
                         "next run's --after. With --item, the history of one item for a person instead.\n"
                         "The events are those of the folder FOLDER, or of the PostgreSQL server a libpq\n"
                         "connection string names; without either, of the server POSTDESK_DATABASE or\n"
                         "the key database of ~/.config/postdesk/postdesk.conf names.\n"
                         "\n"
                         "Options:\n"
                         "  --after SEQ    print the events after the sequence number SEQ\n"
                         "  --csv          print CSV (RFC 4180) with a header line instead of JSON Lines\n"
                         "  --item NUMBER  print the events of the item NUMBER, oldest first, readable\n"
                         "  -h, --help     print this usage and exit\n"
                         "  --version      print the version and exit\n",
                         {"csv"},
                         0,
                         1,
                         false,
                         {"after", "item"}};

int Fail(const QString& error) {
  std::fprintf(stderr, "postdesk-events: %s\n", error.toLocal8Bit().constData());
  return 1;
}

int Usage(const QString& what) {
  return RefuseUsage(usage, what);
}

// Standard output, written in large blocks. Once a write failed (a full disk), it writes nothing
// more and says why; a reader that closed its pipe ends the process by SIGPIPE, as for any tool,
// which says no number either.
class Output {
public:
  Output() { buffer_.reserve(kBlock + 4096); }

  std::string& Buffer() { return buffer_; }
  // Writes the buffer once it holds a block; false once writing failed.
  bool Pass() { return buffer_.size() < kBlock || Flush(); }
  bool Flush() {
    const char* at = buffer_.data();
    size_t left = buffer_.size();
    while (left > 0 && error_.isEmpty()) {
      const ssize_t written = ::write(STDOUT_FILENO, at, left);
      if (written >= 0) {
        at += written;
        left -= size_t(written);
      } else if (errno != EINTR) {
        error_ =
            QStringLiteral("cannot write the events: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
      }
    }
    buffer_.clear();
    return error_.isEmpty();
  }
  const QString& Error() const { return error_; }

private:
  static constexpr size_t kBlock = 1 << 18;
  std::string buffer_;
  QString error_;
};

int Export(EventStore& store, qint64 after, bool csv) {
  Output out;
  if (csv) AppendCsvHeader(out.Buffer());
  qint64 last = after;
  const QString error = store.After(after, [&](const EventView& event) {
    if (csv)
      AppendCsvLine(out.Buffer(), event);
    else
      AppendJsonLine(out.Buffer(), event);
    last = event.seq;
    return out.Pass();
  });
  if (!error.isEmpty()) return Fail(error);
  if (!out.Flush()) return Fail(out.Error());
  // Said only once every event before it is written, so that a collector never skips one.
  std::fprintf(stderr, "%lld\n", static_cast<long long>(last));
  return 0;
}

int History(EventStore& store, const QString& number) {
  std::vector<HistoryEvent> events;
  if (const QString error = ReadItemHistory(store, number, events); !error.isEmpty()) return Fail(error);
  Output out;
  out.Buffer() = HistoryText(number, events).toStdString();
  return out.Flush() ? 0 : Fail(out.Error());
}

} // namespace

int main(int argc, char** argv) {
  ProgramOptions options;
  if (const std::optional<int> exit = ReadCommandLine(argc, argv, usage, options)) return *exit;
  const bool item = options.values.contains("item");
  if (item && (options.values.contains("after") || options.flags.contains("csv")))
    return Usage("--item goes without --after and --csv.");
  qint64 after = 0;
  if (options.values.contains("after")) {
    const QByteArray text = options.values["after"].toLatin1();
    const auto [end, failure] = std::from_chars(text.constData(), text.constData() + text.size(), after);
    if (text.isEmpty() || failure != std::errc() || end != text.constData() + text.size() || after < 0)
      return Usage(QStringLiteral("--after takes a sequence number (0 or more), not \"%1\".")
                       .arg(options.values["after"]));
  }
  const QString number = options.values.value("item").trimmed();
  if (item && number.isEmpty()) return Usage("--item takes an item number.");

  const QString store = StoreArgument("postdesk-events", options.arguments);
  if (store.isEmpty())
    return Fail(QStringLiteral("no store given, and neither POSTDESK_DATABASE nor postdesk.conf names a "
                               "server"));
  QString error;
  const std::unique_ptr<EventStore> events = EventStore::Open(store, error);
  if (!events) return Fail(error);
  return item ? History(*events, number) : Export(*events, after, options.flags.contains("csv"));
}
