#pragma once

#include <QFont>
#include <QString>

// The fonts the forms and documents name, resolved to installed faces: "Perpetua Titling MT", a
// wide titling serif, is DejaVu Serif, whose 10-point line (4.1 mm) fits the boxes the documents
// give it; every other name ("Arial", "MS Sans Serif") is Liberation Sans, which has Arial's
// metrics.
QString InstalledFontFamily(const QString& designName);
QFont DesignFont(const QString& designName, int points, bool bold = false);
