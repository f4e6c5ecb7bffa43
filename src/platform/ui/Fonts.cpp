#include "Fonts.h"

#include <QHash>

QString InstalledFontFamily(const QString& designName) {
  static const QHash<QString, QString> installed = {
      {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
      {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
      {QStringLiteral("Perpetua Titling MT"), QStringLiteral("C059")},
  };
  return installed.value(designName, designName);
}

QFont DesignFont(const QString& designName, int points, bool bold) {
  QFont font(InstalledFontFamily(designName));
  font.setPointSize(points);
  font.setBold(bold);
  return font;
}
