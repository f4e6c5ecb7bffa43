#pragma once

class TQuickRep;
class TReportPreparation;

// Where TQuickRep::Preview shows its pages. The default opens the preview window and returns
// when the clerk closes it; a test installs its own to look at the pages and decide when the
// preview ends (it may run other commands meanwhile).
class TPreviewService {
public:
  virtual ~TPreviewService() = default;
  // The preparation has not started; the service prepares as far as it shows. Returns when the
  // preview is closed.
  virtual void Show(TQuickRep& report, TReportPreparation& preparation) = 0;
};

// The service in use (not owned); the preview window unless a test installed another.
TPreviewService& PreviewService();
// Null restores the preview window.
void SetPreviewService(TPreviewService* service);
