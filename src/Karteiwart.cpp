// The main program: starts the modules in their order, runs the event loop, ends them in
// reverse order. Exit code 0 on every path.

#include "Dateioperationen.h"
#include "Datentypen.h"
#include "EingabeMaske.h"
#include "PersonenSuche.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "gui/Anwendung.h"
#include "gui/Bildformate.h"
#include "gui/Meldungsfenster.h"
#include "gui/Programmsymbol.h"
#include "gui/Uebersetzungen.h"

#include <QDirIterator>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

int main(int argc, char** argv) {
    // The platform's own modules come first: a message at start-up needs them.
    plattform::TAnwendung anwendung(argc, argv);
    // Qt's search for image plug-ins, which the close button's picture would wait for, runs
    // beside the making of the windows.
    plattform::BildformateVorladen(
        QStringLiteral(":/symbol/16x16/apps/de.karteiwart.Karteiwart.png"));
    plattform::MeldungsfensterBinden();
    plattform::DeutscheUebersetzungenLaden(anwendung);
    // Both windows and every message box show the program's icon; reading it waits until the
    // main window has been painted.
    plattform::ProgrammsymbolVormerken([] {
        QIcon symbol;
        QDirIterator symbole(QStringLiteral(":/symbol"), {QStringLiteral("*.png")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (symbole.hasNext()) {
            symbol.addFile(symbole.next());
        }
        return symbol;
    });
    // The desktop finds the menu entry, and with it the icon, by this name.
    plattform::TAnwendung::setDesktopFileName(QStringLiteral("de.karteiwart.Karteiwart"));
    // The classic look: captions of group boxes on their frame, as the geometry assumes.
    if (QStyle* stil = QStyleFactory::create(QStringLiteral("Windows"))) {
        plattform::TAnwendung::setStyle(stil);
    }

    // The program's modules: Datentypen, UKlausur, Zeigeroperationen, PersonenSuche and
    // EingabeMaske, then Dateioperationen. Only UKlausur and Dateioperationen do anything.
    UKlausurStarten();
    if (!DateioperationenStarten()) {
        DatentypenBeenden();
        return 0;
    }

    Verwaltung = new TVerwaltung;
    Suche = new TSuche;
    Verwaltung->show();
    plattform::ProgrammsymbolNachErstemBild(*Verwaltung);
    plattform::TAnwendung::exec();

    DateioperationenBeenden();
    ZeigeroperationenBeenden();
    DatentypenBeenden();
    // The platform's end: the windows go last.
    delete Suche;
    Suche = nullptr;
    delete Verwaltung;
    Verwaltung = nullptr;
    return 0;
}
