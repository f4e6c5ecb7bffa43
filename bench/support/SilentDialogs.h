#pragma once

#include "platform/ui/Dialogs.h"

// The boxes of a benchmarked command answered at once.
class SilentDialogs : public TDialogService {
public:
  void ShowMessage(const QString&) override {}
  TModalResult MessageDlg(const QString&, TMsgDlgType, TMsgDlgButtons) override { return TModalResult::mrOk; }
  void ShowError(const QString&, const QString&) override {}
};
