#pragma once
// The context menu of our entry fields. Built by us rather than taken from QLineEdit, whose
// menu would paste, undo and insert control characters past the fields' own rules.

#include <QString>

#include <functional>

class QMenu;
class QPoint;
class QWidget;

namespace plattform {

struct TBearbeitungsbefehle {
    std::function<void()> rueckgaengig; // empty: no such entry
    std::function<void()> ausschneiden;
    std::function<void()> kopieren;
    std::function<void()> einfuegen;
    std::function<void()> loeschen;
    std::function<void()> allesMarkieren;
    bool auswahl = false;    // something is selected
    bool schreibbar = false; // the field is not read-only
    bool rueckgaengigMoeglich = false;
};

// Shows the menu at `ort` (global) and runs the chosen command.
void BearbeitungsmenueZeigen(QWidget* feld, const QPoint& ort, const TBearbeitungsbefehle& befehle);

} // namespace plattform
