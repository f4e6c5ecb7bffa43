#pragma once

#include "TFontMetrics.h"

#include <QString>
#include <QStringList>

// Breaks a value into lines at blanks. A word joins the current line while the line, a blank,
// the word and one trailing blank together fit the width; otherwise it starts a new line, and
// the blank it was broken at is dropped. A word wider than the width stays whole on a line of
// its own. Runs of blanks are kept inside a line.
QStringList BreakLines(const QString& value, double width, const TFontMetrics& metrics,
                       const TFontSpec& font);
