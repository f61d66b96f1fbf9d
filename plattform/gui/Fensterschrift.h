#pragma once
// The font of both windows. The window tables give every label the width of its caption in
// the face they were made for; Liberation Sans at 10 pixels is the largest size of a font
// Debian ships at which every caption fits into that width.

class QFont;
class QWidget;

namespace plattform {

// The windows' font: Liberation Sans, 10 pixels whatever the screen's resolution.
QFont Fensterschrift();

// Gives `fenster` the windows' font; its children inherit it unless they set their own.
void FensterschriftSetzen(QWidget& fenster);

} // namespace plattform
