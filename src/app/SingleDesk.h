#pragma once

#include <QString>

// Started from the desktop menu a second time on the same data folder, the desk brings the running one's
// main window to the front instead of opening another. The desks of a user meet through a local socket
// named after the folder; starts from a shell do not take part, so each opens a desk of its own.
//
// Asks a desk running on `folder` (an absolute path) to come to the front: true when one took the request,
// and the new process then ends. Else this process becomes the desk of the folder, answering later starts
// for as long as it runs, and false is returned.
bool HandOverToRunningDesk(const QString& folder);
