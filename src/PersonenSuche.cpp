#include "PersonenSuche.h"

#include "Datentypen.h"
#include "EingabeMaske.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "gui/Fehlerbericht.h"
#include "gui/Fensterschrift.h"
#include "gui/Zugang.h"
#include "kern/Meldung.h"
#include "kern/Umwandlung.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QTimer>

TSuche* Suche = nullptr;

TSuche::TSuche(QWidget* eltern)
    : QWidget(eltern) {
    setupUi(this);
    plattform::FensterschriftSetzen(*this);
    // A sizeable tool window with a narrow caption and no system menu or boxes.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // A screen reader would call a plain tool window a filler; it is a dialog.
    plattform::RolleSetzen(*this, QAccessible::Dialog);
    // Only the first showing puts it here; afterwards it keeps the place the user gave it.
    move(485, 391);
    connect(BuSuchen, &QPushButton::clicked, this,
            [this] { plattform::Behandelt([this] { BuSuchenClick(); }); });
    connect(BuAbbrechen, &QPushButton::clicked, this,
            [this] { plattform::Behandelt([this] { BuAbbrechenClick(); }); });
    // Enter confirms the number as leaving the field would check it, then searches.
    connect(MaEdMatrikelnummer, &QLineEdit::returnPressed, this, [this] {
        if (MaEdMatrikelnummer->EingabeAbschliessen()) {
            BuSuchen->click();
        }
    });
}

// The number field takes an Esc as long as it has changes to undo; only the Esc it passes on
// cancels.
void TSuche::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_Escape &&
        (ereignis->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        ereignis->accept();
        BuAbbrechen->click();
        return;
    }
    QWidget::keyPressEvent(ereignis);
}

void TSuche::BuSuchenClick() {
    // A number that cannot be converted ends the command here: the window stays open, so the
    // user can correct it or cancel.
    const std::int32_t nummer = plattform::TextZuGanzzahl(MaEdMatrikelnummer->Text().toStdString());
    if (PersonSuchen(nummer, false)) {
        Verwaltung->Person_in_Edit();
        ZurErstenKlausur();
        KlausurLesen();
        Verwaltung->Klausur_in_Edit();
    } else {
        plattform::MeldungZeigen("Matrikelnummer wurde nicht gefunden!");
    }
    Verwaltung->Navigation_aktualisieren();
    hide(); // the main window takes the input again (hideEvent)
}

void TSuche::BuAbbrechenClick() {
    hide(); // the main window takes the input again (hideEvent)
}

// Whoever hides the window (its two buttons, the window manager's close request, which it can
// send although the window has no close box, any other code), the main window must not stay
// disabled behind it: every way out acts as "&Abbrechen".
void TSuche::hideEvent(QHideEvent* ereignis) {
    QWidget::hideEvent(ereignis);
    if (ereignis->spontaneous() || Verwaltung == nullptr || Verwaltung->isEnabled()) {
        return;
    }
    Verwaltung->setEnabled(true);
    Verwaltung->raise();
    Verwaltung->activateWindow();
}

// Minimised by the window manager, the window would be out of reach with the main window
// disabled: that is a cancel too. Done once the state change is through.
void TSuche::changeEvent(QEvent* ereignis) {
    QWidget::changeEvent(ereignis);
    if (ereignis->type() == QEvent::WindowStateChange && isMinimized()) {
        QTimer::singleShot(0, this, [this] {
            if (isMinimized()) {
                BuAbbrechenClick();
                setWindowState(windowState() & ~Qt::WindowMinimized);
            }
        });
    }
}
