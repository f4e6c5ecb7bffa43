#pragma once

class QWidget;

// For timing start-up from outside the process: with POSTDESK_EXIT_AFTER_FIRST_PAINT set, the
// process ends with exit code 0 once `window` has been painted for the first time, after writing
// "first paint N" on standard output, N being the moment of that paint on the monotonic clock in
// nanoseconds (std::chrono::steady_clock).
void ExitAfterFirstPaintWhenAsked(QWidget* window);
