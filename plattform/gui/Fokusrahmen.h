#pragma once
// A focus frame on text, masked and spin fields over the application's style. The program's
// style ("Windows") shows their focus only by the text cursor, and a read-only field has none:
// an empty one that takes the focus would change no pixel.

#include <QColor>

class QPalette;

namespace plattform {

// The contrast ratio of two colours by the relative luminance of WCAG 2 (1 to 21).
double Kontrast(const QColor& eine, const QColor& andere);

// The colour of the focus frame: the first of the palette's highlight, window text and text
// that stands out at least 3:1 against both the window's and the fields' background; the one
// that stands out most when none does.
QColor Fokusfarbe(const QPalette& palette);

// Puts the focus frame over the application's style, whichever it is; once for each style.
void FokusrahmenEinrichten();

} // namespace plattform
