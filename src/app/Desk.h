#pragma once

class TApplication;

// Creates the desk's thirteen objects in creation order; throws what the first failing one does.
void CreateDesk(TApplication& application);
// Enters the data folder, finds its stores, creates the main window, shows it and creates the
// other windows; the main window is first painted once they all exist. A failure is shown in the
// "Application Error" box, alone on the screen, and gives exit code 1.
int StartDesk(TApplication& application);
