#include "StoreSetting.h"

#include <QSettings>
#include <QStringList>

namespace {

QString FileSetting() {
  const QSettings settings(QSettings::UserScope, QStringLiteral("postdesk"), QStringLiteral("postdesk"));
  const QVariant value = settings.value(QStringLiteral("database"));
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',');
  return value.toString();
}

} // namespace

QString StoreSettingSource() {
  if (qEnvironmentVariableIsSet("POSTDESK_DATABASE")) return QStringLiteral("POSTDESK_DATABASE");
  QSettings settings(QSettings::UserScope, QStringLiteral("postdesk"), QStringLiteral("postdesk"));
  settings.setFallbacksEnabled(false);
  if (settings.contains(QStringLiteral("database"))) return settings.fileName();
  const QSettings system(QSettings::SystemScope, QStringLiteral("postdesk"), QStringLiteral("postdesk"));
  if (system.contains(QStringLiteral("database"))) return system.fileName();
  return {};
}

QString StoreSetting() {
  if (qEnvironmentVariableIsSet("POSTDESK_DATABASE")) return qEnvironmentVariable("POSTDESK_DATABASE");
  return FileSetting();
}

QString StoreSettingOnce() {
  if (qEnvironmentVariableIsSet("POSTDESK_DATABASE")) return qEnvironmentVariable("POSTDESK_DATABASE");
  static const QString file = FileSetting();
  return file;
}
