#pragma once
// What the program's controls tell assistive technology (a screen reader over AT-SPI) beyond
// what Qt's own interfaces give: the spin field says whether it is editable or read-only and
// gives its value and limits, and a widget can be given the role of what it is (the search
// window a dialog, a label that heads a group of fields a heading).

#include <QAccessible>

class QWidget;

namespace plattform {

// Installs the interfaces of the program's own controls, once; the controls call it.
void ZugangEinrichten();

// Exposes `widget` with `rolle` instead of the role of its class. A widget without an
// accessible name of its own is named by its window title (a window) or its text (a label).
void RolleSetzen(QWidget& widget, QAccessible::Role rolle);

} // namespace plattform
