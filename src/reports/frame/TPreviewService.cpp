/*
 * Chooses where previews appear: the installed service if there is one, otherwise a default that
 * runs a TPreviewWindow.
 */
#include "TPreviewService.h"

#include "TPreviewWindow.h"

namespace {

class TPreviewWindowService : public TPreviewService {
public:
  void Show(TQuickRep& report, TReportPreparation& preparation) override {
    // The window lives only for this call and is destroyed once Run returns.
    TPreviewWindow window(report, preparation);
    window.Run();
  }
};

TPreviewService* installed = nullptr;

} // namespace

TPreviewService& PreviewService() {
  static TPreviewWindowService window;
  return installed ? *installed : window;
}

void SetPreviewService(TPreviewService* service) {
  installed = service;
}
