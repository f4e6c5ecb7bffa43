/*
 * Fills each line greedily, measuring every longer candidate before accepting it.
 */
#include "TLineBreaker.h"

QStringList BreakLines(const QString& value, double width, const TFontMetrics& metrics,
                       const TFontSpec& font) {
  // Without a blank there is nowhere to break, so the value, even an empty one, comes back whole
  // and unmeasured.
  if (!value.contains(' ')) return {value};
  const QStringList words = value.split(' ');
  QStringList lines;
  QString line = words.first();
  for (qsizetype i = 1; i < words.size(); ++i) {
    const QString candidate = line + ' ' + words[i];
    if (metrics.TextWidth(font, QString(candidate + ' ')) <= width) {
      line = candidate;
    } else {
      lines << line;
      line = words[i];
    }
  }
  lines << line;
  return lines;
}
