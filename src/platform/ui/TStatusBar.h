#pragma once

#include <QLabel>
#include <QStatusBar>
#include <vector>

class TForm;

// A status bar docked along the bottom edge of its form, divided into panels of fixed width.
class TStatusBar : public QStatusBar {
public:
  TStatusBar(TForm* owner, int height);

  void AddPanel(int width);
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  // 0-based panel index.
  QString PanelText(int index) const { return panels_.at(index)->text(); }
  void SetPanelText(int index, const QString& text) { panels_.at(index)->setText(text); }

private:
  std::vector<QLabel*> panels_;
};
