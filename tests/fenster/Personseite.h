#pragma once
// Fixture of the person-side tests: the three modes of the person side checked control by
// control, and a person entered as the user enters one.

#include "Fenstertest.h"

#include "gui/MaskenFeld.h"
#include "gui/RadioGruppe.h"
#include "gui/SpinFeld.h"
#include "gui/TextFeld.h"

#include <QPushButton>
#include <QRadioButton>

enum class TModus { Blaettern, Erfassen, Bearbeiten };

class Personseitentest : public Fenstertest {
protected:
    plattform::TMaskenFeld& matrikel() {
        return element<plattform::TMaskenFeld>("MaEMatrikelnummer");
    }
    plattform::TTextFeld& name() { return element<plattform::TTextFeld>("EdName"); }
    plattform::TTextFeld& vorname() { return element<plattform::TTextFeld>("EdVorname"); }
    QPushButton& knopf(const char* name) { return element<QPushButton>(name); }
    QAction& eintrag(const char* name) { return element<QAction>(name); }

    bool personMenue(const char* eintragName) {
        return waehlen(element<QMenu>("MeIPerson"), eintrag(eintragName));
    }
    bool dateiMenue(const char* eintragName) {
        return waehlen(element<QMenu>("MeIDatei"), eintrag(eintragName));
    }

    // Asserts every row of the mode table for `modus`.
    void modusPruefen(TModus modus);
    // The controls every mode of either side locks (`gesperrt`) or leaves alone, and those no
    // mode ever locks.
    void sperrenPruefen(bool gesperrt);

    // "Erfassen", the number and the names typed, "Person &einfügen" clicked.
    void erfassen(const QString& nummer, const QString& nachname, const QString& vor = "Vorname");

    // What the person fields show, in the order of the record.
    QStringList personfelder();
};
