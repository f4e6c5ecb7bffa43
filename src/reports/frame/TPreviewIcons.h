#pragma once

#include <QIcon>

// The icon of a preview command: the desktop theme's icon of that freedesktop name where the
// theme has one, otherwise a drawing of our own. Names without a drawing are a programming error.
QIcon PreviewIcon(const QString& themeName);
