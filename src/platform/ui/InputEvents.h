#pragma once

#include <QEvent>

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
