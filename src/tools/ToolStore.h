#pragma once

#include <QString>
#include <QStringList>

// How the tools (postdesk-init, postdesk-copy, postdesk-events) find the server they work on when their
// command line names none, and what they say of one it names.

// The connection string POSTDESK_DATABASE or the settings file names (as the desk chooses it,
// ChosenStore); empty when neither names a server.
QString SettingsServer();
// A connection string given on the command line is seen by every user of the machine (ps): warns on
// standard error when it holds a password, naming the safer places for it.
void WarnOfPasswordOnCommandLine(const char* program, const QString& argument);
// The store the command line names at `index`, warned of as above, else SettingsServer(); empty
// when neither names one.
QString StoreArgument(const char* program, const QStringList& arguments, int index = 0);
