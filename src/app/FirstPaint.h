#pragma once

class QWidget;

// For timing start-up from outside the process: with POSTDESK_EXIT_AFTER_FIRST_PAINT set, the
// process ends with exit code 0 once `window` has been painted for the first time.
void ExitAfterFirstPaintWhenAsked(QWidget* window);
