#pragma once

#include <QString>

// Empty tables in `dir`, with PISMA.DB holding `items` outgoing value letters ("1-VV", office
// 24680), numbered RR000000001RS upwards.
void FillValueLetters(const QString& dir, int items);
