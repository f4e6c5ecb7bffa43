#pragma once

#include "EventStore.h"

#include <string>

// The two forms postdesk-events prints events in, each event appended to `out` as one line (a
// standard string, which appends several times faster than a QByteArray):
// - JSON Lines: an object a line, ending with "\n", its members the fields in order (below); seq
//   a number, the others a string, or null for a blank value. Texts are escaped so that every
//   line is one line whatever they hold: '"', '\', the control characters (also DEL and U+0085)
//   and the line and paragraph separators U+2028 and U+2029 as JSON escapes; other characters as
//   UTF-8.
// - CSV (RFC 4180): a header line of the fields' names, then a record a line, each ending with CRLF;
//   a value holding a quote, a comma, a control character or a line break is quoted, its quotes
//   doubled; a blank value is empty.
// A stored text that is not valid UTF-8 is printed with U+FFFD for each faulty sequence, so the
// output is always UTF-8.

// The fields are named, in EventField's order: "seq", "item", "kind", "event", "code", "office",
// "time", "counter", "previousItem", "previousKind".

void AppendJsonLine(std::string& out, const EventView& event);
void AppendCsvHeader(std::string& out);
void AppendCsvLine(std::string& out, const EventView& event);
