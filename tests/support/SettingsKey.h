#pragma once

#include <QSettings>
#include <QString>

// A key of the settings file set for the object's life; the empty value sets nothing.
struct Setting {
  const QString key;
  Setting(QString name, const QString& value) : key(std::move(name)) {
    QSettings settings(QSettings::UserScope, "postdesk", "postdesk");
    if (!value.isEmpty()) settings.setValue(key, value);
  }
  ~Setting() { QSettings(QSettings::UserScope, "postdesk", "postdesk").remove(key); }
  QString File() const { return QSettings(QSettings::UserScope, "postdesk", "postdesk").fileName(); }
};
