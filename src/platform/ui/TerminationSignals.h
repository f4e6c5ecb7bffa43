#pragma once

// Ended by SIGTERM or SIGHUP (a logout, a shutdown), the desk closes as from its main window's close
// box: the event loop ends, the objects are destroyed and the table files closed, which copies their
// logs into them. A row being entered is discarded, as at any end of the process; a box waiting for an
// answer is closed as by its close box. Called once, after
// the application object is made; the signal is taken up by the event loop, so one that comes while
// the objects are still created closes the desk as soon as it runs.
void CloseOnTerminationSignals();
