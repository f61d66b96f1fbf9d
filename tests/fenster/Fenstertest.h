#pragma once
// Fixture of the window tests: a fresh main window and search window for every test, on the
// working state of the program's start, with messages and file dialogs answered by the test.

#include "Arbeitszustand.h"
#include "EingabeMaske.h"
#include "GuiTesthilfen.h"
#include "PersonenSuche.h"
#include "gui/RadioGruppe.h"

#include <QAction>
#include <QMenu>
#include <QString>

#include <string>
#include <vector>

class Fenstertest : public ArbeitszustandTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TVerwaltung& fenster() { return *Verwaltung; }

    // The control called `name`, found as a user of the window would name it.
    template <class T> T& element(const char* name) {
        T* gefunden = Verwaltung->findChild<T*>(QString::fromLatin1(name));
        if (gefunden == nullptr) {
            ADD_FAILURE() << "kein Steuerelement " << name;
            throw std::runtime_error(name);
        }
        return *gefunden;
    }

    // Chooses a menu item as the user can: only when both its menu and the item are enabled.
    // False when the user could not choose it.
    bool waehlen(QMenu& menue, QAction& eintrag);
    // Clicks a button with the mouse; false when it is hidden or disabled (nothing happens).
    bool klicken(QWidget& knopf);
    // Clicks the window's client area at `ort`.
    void flaecheKlicken(QPoint ort);

    // Presses Alt and `taste` in `feld`, as the keyboard accelerator of a button, and waits for
    // the button, which presses itself with a short delay.
    void kuerzel(QWidget& feld, Qt::Key taste);
    // Clicks the option `index` of a radio group on its circle.
    void optionKlicken(plattform::TRadioGruppe& gruppe, int index);
    // Shows the current person and the current exam as the window shows them.
    void aktuellesZeigen();

    // Empties a field and types `text` into it, key by key.
    void eintippen(QWidget& feld, const QString& text);

    Dateidialogantwort dialoge;
    Signaltonzaehler toene;
};
