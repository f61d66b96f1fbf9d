#pragma once
// Fixture of the search window's tests: opening it from the menu, typing a number and
// searching as the user does, and the states of both windows while it is open and after.

#include "Personseite.h"

#include "gui/MaskenFeld.h"

class Suchtest : public Personseitentest {
protected:
    void SetUp() override;
    void TearDown() override;

    TSuche& suche() { return *Suche; }
    plattform::TMaskenFeld& suchfeld() { return *Suche->MaEdMatrikelnummer; }

    // "Suchen" in the menu "Person"; false when the user could not choose it.
    bool oeffnen();
    // Opens the window, types `nummer` into its field and clicks "&Suchen".
    void suchen(const QString& nummer);

    // The search window shown and active, the main window disabled as a whole.
    void offenPruefen();
    // The search window hidden, the main window enabled, active and browsing.
    void geschlossenPruefen();

    // What the exam fields show.
    QString fach() { return element<QLineEdit>("EdFachname").text(); }
    QString punkte() { return element<plattform::TMaskenFeld>("MaEPunkte").Text(); }
};
