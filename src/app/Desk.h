#pragma once

class TApplication;

// Creates the desk's thirteen objects in creation order; throws what the first failing one does.
void CreateDesk(TApplication& application);
// Enters the data folder, creates the desk and shows its main window. A failure while the objects are created
// is shown in the "Application Error" box and gives exit code 1; the main window is then never shown.
int StartDesk(TApplication& application);
