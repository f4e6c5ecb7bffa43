#include "StoreSetting.h"

#include <QSettings>
#include <QStringList>

QString StoreSetting() {
  if (qEnvironmentVariableIsSet("POSTDESK_DATABASE")) return qEnvironmentVariable("POSTDESK_DATABASE");
  const QSettings settings(QSettings::UserScope, QStringLiteral("postdesk"), QStringLiteral("postdesk"));
  const QVariant value = settings.value(QStringLiteral("database"));
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',');
  return value.toString();
}
