#include "SettingsFile.h"

#include <QFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The section of a key as QSettings names it; empty for [General].
QString SectionOf(const QString& key) {
  const qsizetype slash = key.indexOf('/');
  return slash < 0 ? QString() : key.left(slash);
}

// The lines of a settings file that are neither a section, a key with its value, a comment nor
// blank: QSettings drops them without a word, so "databse" alone is told like a misspelt key.
QStringList LinesWithoutValue(const QString& file) {
  QFile text(file);
  if (!text.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList lines;
  while (!text.atEnd()) {
    const QString line = QString::fromUtf8(text.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#') || line.startsWith('[') ||
        line.contains('='))
      continue;
    lines << line;
  }
  return lines;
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
    for (const QString& line : LinesWithoutValue(file))
      unknown.push_back({file, line, {}});
  }
  return unknown;
}
