#pragma once

#include <functional>

class TPreviewWindow;

// The preview window on screen; null when there is none.
TPreviewWindow* OpenPreview();

// What a preview benchmark reads off the window it waited for.
struct PreviewReached {
  double ms;
  int page; // the page shown when the timing stopped
};

// Runs `command`, which shows a preview window and returns once the window is closed. From
// inside the preview's event loop it waits until the window is shown and has painted and `ready`
// (if given) holds for it, runs `act` (if given) on it and closes it. The milliseconds are from
// the command's start to the end of `act`.
PreviewReached UntilPreview(const std::function<void()>& command,
                            const std::function<bool(const TPreviewWindow&)>& ready = {},
                            const std::function<void(TPreviewWindow&)>& act = {});
