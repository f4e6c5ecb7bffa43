#pragma once

#include <QEvent>
#include <QKeyEvent>

// The clerk's input as Qt delivers it: keys (with their shortcut check) and mouse buttons and
// wheel. Posted messages are handled before it.
inline bool IsUserInput(const QEvent* event) {
  switch (event->type()) {
  case QEvent::ShortcutOverride:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::Wheel:
    return true;
  default:
    return false;
  }
}

// A key the accessibility bridge held while a screen reader looked at it, delivered again once
// the screen reader let it pass. Keys from the window system arrive spontaneous; the bridge's
// copies do not, and the desk makes no key events of its own.
inline bool IsHandedBackKey(const QEvent* event) {
  return (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && !event->spontaneous();
}

// A press or release of Alt (or Meta) alone, which the menu bar reads as "into the menu" and
// "out of the menu" by turns.
inline bool IsMenuBarKey(const QEvent* event) {
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Alt || key == Qt::Key_Meta;
}
