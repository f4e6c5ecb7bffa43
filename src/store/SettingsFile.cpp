#include "SettingsFile.h"

#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The section of a key as QSettings names it; empty for [General].
QString SectionOf(const QString& key) {
  const qsizetype slash = key.indexOf('/');
  return slash < 0 ? QString() : key.left(slash);
}

} // namespace

QStringList SettingsFiles() {
  return QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation,
                                   QStringLiteral("postdesk/postdesk.conf"));
}

std::vector<UnknownSetting> UnknownSettings() {
  QSet<QString> keys, sections{QString()};
  for (const char* key : kSettingKeys) {
    keys << QString::fromLatin1(key);
    sections << SectionOf(QString::fromLatin1(key));
  }
  std::vector<UnknownSetting> unknown;
  for (const QString& file : SettingsFiles()) {
    const QSettings settings(file, QSettings::IniFormat);
    QSet<QString> reported;
    for (const QString& key : settings.allKeys()) {
      if (keys.contains(key)) continue;
      const QString section = SectionOf(key);
      if (sections.contains(section))
        unknown.push_back({file, key, {}});
      else if (!reported.contains(section)) {
        reported << section;
        unknown.push_back({file, {}, section});
      }
    }
  }
  return unknown;
}
