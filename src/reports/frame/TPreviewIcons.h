#pragma once

#include <QIcon>

class QPalette;

// The icon of a preview command: the desktop theme's icon of that freedesktop name where the
// theme has one, otherwise a drawing of our own in the palette's colours: lines in its button
// text colour (the disabled one for a disabled command), sheets of paper filled with its button
// colour, so the drawing contrasts with a tool bar as its text does, in a light or a dark theme.
// Names without a drawing are a programming error.
QIcon PreviewIcon(const QString& themeName, const QPalette& palette);
