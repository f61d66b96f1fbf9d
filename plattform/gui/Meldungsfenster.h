#pragma once
// The message boxes behind the message seam, and the application's title.

#include <QString>

namespace plattform {

// The title of the program whose executable is `programmpfad`: the file name without its
// directory and without everything from its first ".", every character after the first in
// lower case.
QString Anwendungstitel(const QString& programmpfad);

// Binds the message seam to modal message boxes with the application's title as caption and
// one button "OK": the system's messages without an icon, error reports with the error icon;
// and its questions to the same boxes with their two buttons, the one that changes nothing
// the default and the answer to Esc. A program icon still waiting (Programmsymbol.h) is set
// before the first box.
void MeldungsfensterBinden();

} // namespace plattform
