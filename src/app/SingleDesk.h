#pragma once

#include <QString>

class QObject;

// Started from the desktop menu a second time on the same data folder, the desk brings the running one's
// main window to the front instead of opening another. The desks of a user meet through a local socket
// named after the folder, in the user's runtime folder; starts from a shell do not take part, so each
// opens a desk of its own.
//
// Asks a desk running on `folder` (an absolute path) to come to the front: true when one of this user
// took the request, and the new process then ends. Else this process becomes the desk of the folder,
// answering later starts for as long as it runs, and false is returned.
bool HandOverToRunningDesk(const QString& folder);

// The pieces of it.

// The socket of the desk on `folder`: in XDG_RUNTIME_DIR, or else in a folder of mode 0700 in the
// temporary folder, as Qt finds the runtime folder; empty when neither is this user's alone (owned by
// another, open to others, a link), and no desk is then asked or answers.
QString DeskSocketPath(const QString& folder);
// Asks the desk listening at `path` to bring its main window to the front. True when a process of this
// user listens there, even one too busy to answer in time; a socket of another user's is no desk.
bool AskToComeToFront(const QString& path);
// Listens at `path` (a socket left there by a desk that ended without closing is replaced) and answers
// each start of this user that asks, until the returned object, a child of `parent`, is destroyed. Null
// when the socket cannot be made.
QObject* ListenForStarts(const QString& path, QObject* parent);
