#include "Datentypen.h"
#include "Datentypen_Dateibild.h"
#include "UKlausur.h"
#include "kern/Utf8.h"

#include <string>

bool KlausurenLesen() {
    try {
        const unsigned char* bild = KlausurDatei.Lesen().data();
        if (IstEndesatz(bild)) {
            AktuellePerson->Klausuren = nullptr;
        } else {
            // The first exam read starts this person's chain; each further one goes behind it.
            AktuelleKlausur = nullptr;
            do {
                KlausurEinhaengen(new TKlausurKnoten(TSatzbild{bild}));
                bild = KlausurDatei.Lesen().data();
            } while (!IstEndesatz(bild));
        }
        KlausurAusBild(bild, KlausurPuffer);
        return true;
    } catch (const plattform::EEAFehler&) {
        return false;
    }
}

bool KlausurenSchreiben() {
    try {
        if (AktuellePerson->Klausuren != nullptr) {
            AktuelleKlausur = AktuellePerson->Klausuren;
            for (;;) {
                KlausurDatei.Schreiben(KlausurBild(AktuelleKlausur->Daten));
                if (AktuelleKlausur->Nachfolger == nullptr) {
                    break;
                }
                AktuelleKlausur = AktuelleKlausur->Nachfolger;
            }
        }
        KlausurDatei.Schreiben(Endesatz());
        return true;
    } catch (const plattform::EEAFehler&) {
        return false;
    }
}

std::string KlsDateiname(const std::string& personDatei) {
    // Characters, not bytes: a byte that is no part of well-formed UTF-8 counts as one.
    const std::size_t anfang = plattform::Utf8AnfangVonHinten(personDatei, 4);
    if (anfang == std::string::npos) {
        return personDatei + ".kls";
    }
    return personDatei.substr(0, anfang) + ".kls";
}
