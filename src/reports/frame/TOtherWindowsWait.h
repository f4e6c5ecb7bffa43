#pragma once

#include <QObject>

class TPreviewWindow;

// While a preview prepares its pages, the start of input meant for another window (a key or a
// mouse button pressed, a wheel turned) or the closing of another window first lets the
// preparation finish, so that no command there can move the report's data source under it. The
// rest of an input (a key's release and its repeats, a button's release, the mouse moving) starts
// nothing: a key that opened the preview is released after the preview is shown, and its release
// reaches the window that had the focus. A widget is the preview's when the preview is among its
// parents, across the windows it opens (its tool tips, its dialogs); an event for a window system
// window is decided when it reaches its widget.
class TOtherWindowsWait : public QObject {
public:
  explicit TOtherWindowsWait(TPreviewWindow* preview);
  ~TOtherWindowsWait() override;

  bool eventFilter(QObject* receiver, QEvent* event) override;

private:
  bool ForPreview(QObject* receiver) const;

  TPreviewWindow* preview_;
};
