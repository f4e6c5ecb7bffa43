#pragma once

#include <QWidget>

struct TPreparedDocument;

// The page shown in the preview, painted at the scale it was given each time it is exposed.
class TPreviewPage : public QWidget {
  Q_OBJECT
public:
  // Shows a page (1-based) of the document at `scale` pixels per tenth of a millimetre, or a
  // blank sheet while the document has no pages. The document is not owned and must stay until
  // the next Show.
  void Show(const TPreparedDocument& document, int page, double scale);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const TPreparedDocument* document_ = nullptr;
  int page_ = 1;
  double scale_ = 1;
};
