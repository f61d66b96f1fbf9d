#include "Dateioperationen.h"

#include "Datentypen_Dateibild.h"
#include "kern/Meldung.h"

plattform::TSatzDatei TempDatei;

bool DateioperationenStarten() {
    try {
        TempDatei.Zuordnen("Person.tmp");
        TempDatei.Anlegen(PersonSatzgroesse);
        return true;
    } catch (const plattform::EEAFehler&) {
        plattform::MeldungZeigen("Schwerer Ausnahmefehler!");
        return false;
    }
}

void DateioperationenBeenden() {
    // Nothing was ever written to it, so closing cannot lose anything.
    TempDatei.Verwerfen();
}
