/*
 * Turns events into lines of JSON or CSV, appended to a string that the caller owns and can fill
 * with many lines. Both forms walk the values in EventField's order, which kEventNames has to
 * match, and repair each text's UTF-8 before escaping or quoting it. Only the seq of a JSON line
 * skips this and is copied as it stands.
 */
#include "EventLines.h"

#include <QString>

namespace {

// In EventField's order.
const char* const kEventNames[kEventFields] = {"seq",    "item", "kind",    "event",        "code",
                                               "office", "time", "counter", "previousItem", "previousKind"};

// The text as valid UTF-8: itself, or in `repaired` with U+FFFD in place of each faulty sequence.
QByteArrayView Utf8(QByteArrayView text, QByteArray& repaired) {
  // The view returned may point into `repaired`, so the caller has to keep that array alive and
  // unchanged while it uses the text.
  if (text.isValidUtf8()) return text;
  repaired = QString::fromUtf8(text).toUtf8();
  return repaired;
}

void AppendJsonString(std::string& out, QByteArrayView value) {
  // Characters that need no escape are copied in runs. For a"b, meeting the quote appends a and
  // then \", and moves `run` to b, which the append after the loop writes.
  static const char hex[] = "0123456789abcdef";
  QByteArray repaired;
  const QByteArrayView text = Utf8(value, repaired);
  out += '"';
  const char* run = text.data(); // the start of the characters not yet appended, which need no escape
  const char* const end = text.data() + text.size();
  const auto escape = [&](const char* at, qsizetype length, const char* replacement) {
    out.append(run, size_t(at - run));
    out += replacement;
    run = at + length;
  };
  for (const char* at = text.data(); at < end; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    if (byte == '"') {
      escape(at, 1, "\\\"");
    } else if (byte == '\\') {
      escape(at, 1, "\\\\");
    } else if (byte < 0x20 || byte == 0x7f) {
      char code[] = "\\u00XX";
      code[4] = hex[byte >> 4];
      code[5] = hex[byte & 0xf];
      const char* shortForm = byte == '\n' ? "\\n" : byte == '\r' ? "\\r" : byte == '\t' ? "\\t" : nullptr;
      escape(at, 1, shortForm ? shortForm : code);
    } else if (byte == 0xc2 && at + 1 < end && static_cast<unsigned char>(at[1]) == 0x85) {
      // U+0085 is two bytes in UTF-8, C2 85: the length 2 moves `run` past both, and the extra
      // step keeps the scan from reading the second byte as a character of its own.
      escape(at, 2, "\\u0085");
      ++at;
    } else if (byte == 0xe2 && at + 2 < end && static_cast<unsigned char>(at[1]) == 0x80 &&
               (static_cast<unsigned char>(at[2]) == 0xa8 || static_cast<unsigned char>(at[2]) == 0xa9)) {
      escape(at, 3, static_cast<unsigned char>(at[2]) == 0xa8 ? "\\u2028" : "\\u2029");
      at += 2;
    }
  }
  out.append(run, size_t(end - run));
  out += '"';
}

bool NeedsQuotes(QByteArrayView text) {
  // Without the cast, where char is signed, the bytes of every non-ASCII character would be
  // negative, count as below 0x20 and force quotes.
  for (const char c : text)
    if (c == '"' || c == ',' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

void AppendCsvValue(std::string& out, QByteArrayView value) {
  QByteArray repaired;
  const QByteArrayView text = Utf8(value, repaired);
  if (!NeedsQuotes(text)) {
    out.append(text.data(), size_t(text.size()));
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

} // namespace

void AppendJsonLine(std::string& out, const EventView& event) {
  for (int i = 0; i < kEventFields; ++i) {
    out += i == 0 ? "{\"" : ",\"";
    out += kEventNames[i];
    out += "\":";
    const QByteArrayView value = event.values[size_t(i)];
    if (i == int(EventField::Seq))
      out.append(value.data(), size_t(value.size()));
    else if (value.isEmpty())
      out += "null";
    else
      AppendJsonString(out, value);
  }
  out += "}\n";
}

void AppendCsvHeader(std::string& out) {
  for (int i = 0; i < kEventFields; ++i) {
    if (i) out += ',';
    out += kEventNames[i];
  }
  out += "\r\n";
}

void AppendCsvLine(std::string& out, const EventView& event) {
  for (int i = 0; i < kEventFields; ++i) {
    if (i) out += ',';
    AppendCsvValue(out, event.values[size_t(i)]);
  }
  out += "\r\n";
}
