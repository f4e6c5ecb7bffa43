/*
 * Decides which store is used, from the environment variable POSTDESK_DATABASE or else the
 * settings files, the user's before the system's. The text found goes through ChosenStore, which
 * sorts it with KindNamed into a StoreChoice. StoreSettingSource repeats the same order of
 * precedence to name the origin, so the two must change together.
 */
#include "StoreSetting.h"
#include "ServerLink.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

namespace {

// QSettings reads an unquoted value with commas as a list: host=a,b arrives as "host=a" and "b",
// and is joined again here.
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
  // With fallbacks on, contains() would also answer for the system's file, and the user's would be
  // named as the source.
  settings.setFallbacksEnabled(false);
  if (settings.contains(QStringLiteral("database"))) return settings.fileName();
  const QSettings system(QSettings::SystemScope, QStringLiteral("postdesk"), QStringLiteral("postdesk"));
  if (system.contains(QStringLiteral("database"))) return system.fileName();
  return {};
}

// A variable that is set but empty still wins over the files.
QString StoreSetting() {
  if (qEnvironmentVariableIsSet("POSTDESK_DATABASE")) return qEnvironmentVariable("POSTDESK_DATABASE");
  return FileSetting();
}

// Only the file's value is kept, from the first call that needs it; the variable is looked up on
// each call.
QString StoreSettingOnce() {
  if (qEnvironmentVariableIsSet("POSTDESK_DATABASE")) return qEnvironmentVariable("POSTDESK_DATABASE");
  static const QString file = FileSetting();
  return file;
}

StoreKind KindNamed(const QString& text) {
  static const QRegularExpression server(QStringLiteral("^\\s*(postgres(ql)?://|[A-Za-z_]+\\s*=)"));
  return server.match(text).hasMatch() ? StoreKind::Server : StoreKind::Folder;
}

// A non-empty text that names no server gives a problem and an empty connection string instead of
// falling back to the folder. Callers must look at the problem before the kind.
StoreChoice ChosenStore(const QString& setting) {
  if (setting.isEmpty()) return {};
  if (KindNamed(setting) == StoreKind::Server) return {StoreKind::Server, setting, {}};
  return {StoreKind::Server,
          {},
          QStringLiteral("%1 names no server: the database is a connection string (postgresql://... or "
                         "key words such as service=postdesk), or empty for the working folder")
              .arg(StoreSettingSource())};
}

StoreChoice DeskStore() {
  return ChosenStore(StoreSettingOnce());
}

QString StoreNamed(const StoreChoice& store) {
  if (!store.problem.isEmpty()) return QStringLiteral("no store (%1)").arg(store.problem);
  switch (store.kind) {
  case StoreKind::Folder:
    return QStringLiteral("the folder %1").arg(QDir::currentPath());
  case StoreKind::Server:
    return QStringLiteral("the server %1").arg(RedactedConnectionString(store.server));
  }
  return {};
}
