#pragma once

#include <QWidget>

class TPreviewWindow;

// The page shown in the preview, painted at the window's zoom each time it is exposed.
class TPreviewPage : public QWidget {
  Q_OBJECT
public:
  explicit TPreviewPage(TPreviewWindow* window);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TPreviewWindow* window_;
};
