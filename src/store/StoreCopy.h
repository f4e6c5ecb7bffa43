#pragma once

#include <QString>

// Copies both tables of the store `from` into the store `to`; each is a folder or a connection
// string (KindNamed, StoreSetting.h). Every field of every row is kept, in the source's order
// (by rowid): NULLs as NULLs, stored empty texts as empty texts, dates as dates (a folder's
// 'yyyy-MM-dd' text, a server's DATE), numbers as numbers.
//
// The source is read in one read transaction per table file (WAL lets it be read while a desk
// writes), or one repeatable-read transaction on a server. It is refused when it cannot be read:
// missing, without a table, a table lacking a field of its layout, or a value its field's type
// cannot hold (a date that is no yyyy-MM-dd date, a number field holding text, a text longer than
// its width going to a server).
//
// The target is written all or nothing. On a server: one transaction, which creates the tables
// (ServerTables.h) when neither exists and otherwise locks them against writers. In a folder
// (created when missing): both table files are built complete under temporary names and then
// moved into place. A target table holding rows is refused, as is a target one of whose tables
// exists without the other; an empty store made by postdesk-init is fine.
//
// Returns an empty text on success, else one line saying why nothing was copied; no message
// repeats a password.
QString CopyStore(const QString& from, const QString& to);
