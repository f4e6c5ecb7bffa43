#pragma once

#include <QChar>
#include <functional>

class QFocusEvent;
class QKeyEvent;
class QWidget;

// A KeyPress handler gets the typed character by reference and swallows it by setting it to 0.
using TKeyPressEvent = std::function<void(QChar& key)>;

constexpr char16_t VK_RETURN = 13;
constexpr char16_t VK_ESCAPE = 27;

// The key path every edit shares. Enter and Esc first press the form's enabled default or
// cancel button; otherwise the character goes to the handler. Returns the character the edit
// should go on with: the event's own, one the handler put in its place, or 0 when it is consumed.
QChar DeliverKeyPress(QWidget* control, QKeyEvent* event, const TKeyPressEvent& handler);
// Lets the edit go on with the character DeliverKeyPress returned.
void ContinueKeyPress(QKeyEvent* event, QChar key, const std::function<void(QKeyEvent*)>& base);

// Entering an edit is the focus moving into it from within its window (Tab, a click, the
// next-control message). Its window becoming active again, or a popup closing, is no entering.
bool IsEntering(const QFocusEvent* event);
