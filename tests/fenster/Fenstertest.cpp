/*
 * Sets up and tears down the main and search windows around each window test, and supplies input
 * helpers that act the way a user would. SetUp runs the base setup, UKlausurStarten, and then
 * creates TVerwaltung and TSuche. TearDown destroys them in reverse order before the base
 * teardown. waehlen and klicken return false instead of acting on unreachable controls, so tests
 * can assert that a command was available.
 */
#include "Fenstertest.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

void Fenstertest::SetUp() {
    ArbeitszustandTest::SetUp();
    UKlausurStarten();
    Verwaltung = new TVerwaltung;
    Suche = new TSuche;
    // A failed ASSERT here ends SetUp, and the test body does not run.
    ASSERT_TRUE(FensterAktivieren(*Verwaltung));
}

void Fenstertest::TearDown() {
    delete Suche;
    Suche = nullptr;
    delete Verwaltung;
    Verwaltung = nullptr;
    ArbeitszustandTest::TearDown();
}

bool Fenstertest::waehlen(QMenu& menue, QAction& eintrag) {
    // QAction::trigger fires even when the entry is disabled, so the window, the menu and the
    // entry are each checked here first.
    if (!Verwaltung->isEnabled() || !menue.menuAction()->isEnabled() || !eintrag.isEnabled()) {
        return false;
    }
    eintrag.trigger();
    return true;
}

bool Fenstertest::klicken(QWidget& knopf) {
    // QTest::mouseClick would also deliver to a hidden or disabled button, so this check is what
    // makes the false result meaningful.
    if (!knopf.isVisible() || !knopf.isEnabled()) {
        return false;
    }
    QTest::mouseClick(&knopf, Qt::LeftButton);
    return true;
}

void Fenstertest::flaecheKlicken(QPoint ort) {
    QWidget* flaeche = Verwaltung->centralWidget();
    QWidget* ziel = flaeche->childAt(ort);
    // The event goes where Qt would send it: to the control under the pointer, if any.
    QTest::mouseClick(ziel != nullptr ? ziel : flaeche, Qt::LeftButton, Qt::NoModifier,
                      ziel != nullptr ? ziel->mapFrom(flaeche, ort) : ort);
}

void Fenstertest::eintippen(QWidget& feld, const QString& text) {
    // Home, Shift+End and Delete clear the field, and Home puts the cursor at the start, so the
    // typed text replaces the old content instead of being appended.
    feld.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&feld, Qt::Key_Home);
    QTest::keyClick(&feld, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(&feld, Qt::Key_Delete);
    QTest::keyClick(&feld, Qt::Key_Home);
    Tippen(feld, text);
}

void Fenstertest::kuerzel(QWidget& feld, Qt::Key taste) {
    QTest::keyClick(&feld, taste, Qt::AltModifier);
    QTest::qWait(200);
}

void Fenstertest::optionKlicken(plattform::TRadioGruppe& gruppe, int index) {
    QRadioButton* knopf = gruppe.Knopf(index);
    // Clicks 6 pixels from the button's left edge at half its height.
    QTest::mouseClick(knopf, Qt::LeftButton, Qt::NoModifier, QPoint(6, knopf->height() / 2));
}

void Fenstertest::aktuellesZeigen() {
    // Loads the current nodes into the buffers first, because the edits are filled from the
    // buffers.
    PersonLesen();
    KlausurLesen();
    Verwaltung->Person_in_Edit();
    Verwaltung->Klausur_in_Edit();
    Verwaltung->Navigation_aktualisieren();
}
