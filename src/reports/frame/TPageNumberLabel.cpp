/*
 * Rewrites the page text, speaking it only on a move from a page already set, not on the first
 * call.
 */
#include "TPageNumberLabel.h"

void TPageNumberLabel::SetPage(int page, int count) {
  const QString text = QString("STRANA %1 OD %2").arg(page).arg(count);
  const bool another = page_ && page != page_;
  page_ = page;
  if (another)
    Announce(text);
  else
    setText(text);
}
