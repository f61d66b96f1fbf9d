#pragma once
// The program's icon for its windows and message boxes. Reading its sizes, and handing every
// size to the window system when a window is shown, took about half of what the program
// needed beyond a bare window before its main window appeared, so the icon is set once that
// window has been painted; a message box that comes first sets it before it is shown.

#include <QIcon>

#include <functional>

class QWidget;

namespace plattform {

// Notes how the icon is made; nothing is read yet. An empty function drops what was noted.
void ProgrammsymbolVormerken(std::function<QIcon()> machen);

// Makes the noted icon and sets it for every window of the program; nothing once that has
// happened (until something new is noted).
void ProgrammsymbolSetzen();

// Sets the noted icon as soon as the shown window `fenster` has been painted for the first
// time, or at once when `fenster` is not shown. A window that is shown but never painted (one
// started minimised) gets it after half a second.
void ProgrammsymbolNachErstemBild(QWidget& fenster);

} // namespace plattform
