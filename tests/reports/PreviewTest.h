#pragma once

// What the tests of the real preview window share: waiting for it from inside its nested event
// loop, and its tool bar buttons.

#include <QString>
#include <functional>

class QToolButton;
class TPreviewWindow;

// Asks `ready` from the event loop every few milliseconds; once it answers true, runs `then`.
void WhenReady(std::function<bool()> ready, std::function<void()> then);
// A visible preview window other than `other`, or null.
TPreviewWindow* OpenPreview(TPreviewWindow* other = nullptr);
// Runs `body` once a preview window (other than `other`) is open with all its pages, from the
// nested event loop of the preview, and closes the window after it.
void WhenOpen(std::function<void(TPreviewWindow*)> body, TPreviewWindow* other = nullptr);
// The tool bar button of a command, by its name.
QToolButton* Button(TPreviewWindow* window, const QString& name);
