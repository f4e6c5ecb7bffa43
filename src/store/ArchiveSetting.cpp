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

// The number of days the settings give under `key` into `days`; one that is none leaves `days` as it
// was and notes the problem, saying what is kept (`kept`) that long.
void ReadDays(const QSettings& settings, const QString& key, const QString& kept, int& days,
              QStringList& problems) {
  const QString text = settings.value(key).toString();
  if (text.isEmpty()) return;
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (ok && value > 0)
    days = value;
  else
    problems << QStringLiteral("%1=%2 in %3 is not a number of days; %4 are kept for %5 days.")
                    .arg(key, text, settings.fileName(), kept, QString::number(days));
}

} // namespace

ArchiveRules ArchiveSettings(QStringList& problems) {
  const QSettings settings(QSettings::UserScope, QStringLiteral("postdesk"), QStringLiteral("postdesk"));
  ArchiveRules rules;
  ReadDays(settings, kDays, QStringLiteral("copies"), rules.days, problems);
  ReadDays(settings, kEventDays, QStringLiteral("item events"), rules.eventDays, problems);
  if (const QString space = settings.value(kSpace).toString(); !space.isEmpty()) {
    rules.bytes = Size(space);
    if (rules.bytes == 0)
      problems << QStringLiteral("%1=%2 in %3 is not a size such as 20G; the copies may fill the disk.")
                      .arg(kSpace, space, settings.fileName());
  }
  return rules;
}
