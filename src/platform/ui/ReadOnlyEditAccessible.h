#pragma once

class QLineEdit;

// A display-only edit (SetReadOnly of a data edit) to a screen reader: a read-only text whose
// characters can be read and selected, never an editable one. Qt's own interface of a line edit
// calls every edit editable and offers to change its text, read-only or not.
// Installed once a process; an edit queried before it was set read-only keeps Qt's interface.
void InstallReadOnlyEditAccessible();
