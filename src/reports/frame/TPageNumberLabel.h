#pragma once

#include "platform/ui/TNotice.h"

// The preview's page number ("STRANA 2 OD 7") in its status bar, spoken by a screen reader each
// time the clerk goes to another page; a change of the number of pages alone is not spoken.
class TPageNumberLabel : public TNotice {
  Q_OBJECT
public:
  using TNotice::TNotice;
  // 1-based page number.
  void SetPage(int page, int count);

private:
  int page_ = 0;
};
