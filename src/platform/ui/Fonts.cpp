/*
 * Maps design font names to installed families and builds fonts from them, so callers need not
 * name an installed face.
 */
#include "Fonts.h"

QString InstalledFontFamily(const QString& designName) {
  if (designName.compare(QStringLiteral("Perpetua Titling MT"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("DejaVu Serif");
  return QStringLiteral("Liberation Sans");
}

QFont DesignFont(const QString& designName, int points, bool bold) {
  QFont font(InstalledFontFamily(designName));
  font.setPointSize(points);
  font.setBold(bold);
  return font;
}
