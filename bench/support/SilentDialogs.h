#pragma once

#include "platform/ui/Dialogs.h"

// The boxes of a benchmarked command answered at once, for the object's life.
class SilentDialogs : public TDialogService {
public:
  SilentDialogs() { SetDialogs(this); }
  ~SilentDialogs() override { SetDialogs(nullptr); }
  SilentDialogs(const SilentDialogs&) = delete;
  SilentDialogs& operator=(const SilentDialogs&) = delete;
  void ShowMessage(const QString&) override {}
  TModalResult MessageDlg(const QString&, TMsgDlgType, TMsgDlgButtons) override { return TModalResult::mrOk; }
  void ShowError(const QString&, const QString&) override {}
};
