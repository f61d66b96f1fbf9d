#pragma once
// The scratch file "Person.tmp": created or truncated in the working directory when the
// program starts, kept open and empty while it runs, closed at the end and left on disk.

#include "kern/SatzDatei.h"

extern plattform::TSatzDatei TempDatei;

// Start step. On failure shows "Schwerer Ausnahmefehler!" and returns false: the program
// must then end at once, without showing a window.
bool DateioperationenStarten();
// End step: closes the scratch file if it is open.
void DateioperationenBeenden();
