#include "ArchiveSetting.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

const QString kDays = QStringLiteral("archive-days");
const QString kSpace = QStringLiteral("archive-space");
const QString kEventDays = QStringLiteral("events-days");

// "20G", "500 MB", "750": a size in bytes, 0 when the text is none.
qint64 Size(const QString& text) {
  static const QRegularExpression size(QStringLiteral("^\\s*(\\d{1,6})\\s*([KMGT]?)B?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = size.match(text);
  if (!match.hasMatch()) return 0;
  const int shift = int(QStringLiteral("KMGT").indexOf(match.captured(2).toUpper())) * 10 + 10;
  return match.captured(1).toLongLong() << (match.captured(2).isEmpty() ? 20 : shift);
}

} // namespace

ArchiveRules ArchiveSettings(QStringList& problems) {
  const QSettings settings(QSettings::UserScope, QStringLiteral("postdesk"), QStringLiteral("postdesk"));
  ArchiveRules rules;
  if (const QString days = settings.value(kDays).toString(); !days.isEmpty()) {
    bool ok = false;
    const int value = days.trimmed().toInt(&ok);
    if (ok && value > 0)
      rules.days = value;
    else
      problems << QStringLiteral("%1=%2 in %3 is not a number of days; copies are kept for %4 days.")
                      .arg(kDays, days, settings.fileName())
                      .arg(rules.days);
  }
  if (const QString days = settings.value(kEventDays).toString(); !days.isEmpty()) {
    bool ok = false;
    const int value = days.trimmed().toInt(&ok);
    if (ok && value > 0)
      rules.eventDays = value;
    else
      problems << QStringLiteral("%1=%2 in %3 is not a number of days; item events are kept for %4 days.")
                      .arg(kEventDays, days, settings.fileName())
                      .arg(rules.eventDays);
  }
  if (const QString space = settings.value(kSpace).toString(); !space.isEmpty()) {
    rules.bytes = Size(space);
    if (rules.bytes == 0)
      problems << QStringLiteral("%1=%2 in %3 is not a size such as 20G; the copies may fill the disk.")
                      .arg(kSpace, space, settings.fileName());
  }
  return rules;
}
