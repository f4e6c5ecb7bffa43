#pragma once

#include <QFont>
#include <QString>

// The fonts the forms and documents name, resolved to installed ones with the same metrics or
// the same character: "Arial" is Liberation Sans (Arial's metrics), "MS Sans Serif" is Liberation
// Sans, and "Perpetua Titling MT", a titling serif, is URW's C059.
QString InstalledFontFamily(const QString& designName);
QFont DesignFont(const QString& designName, int points, bool bold = false);
