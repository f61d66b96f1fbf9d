#include "Datentypen.h"
#include "Datentypen_Dateibild.h"
#include "UKlausur.h"
#include "Verkettung.h"
#include "kern/Utf8.h"

#include <string>

TKlausurKnoten* KlausurgruppeLesen(plattform::TSatzDatei& datei, TPersonKnoten& person,
                                   TKlausur& endesatz) {
    person.Klausuren = nullptr;
    TKlausurKnoten* letzte = nullptr;
    const unsigned char* bild = datei.Lesen().data();
    while (!IstEndesatz(bild)) {
        // Decoded straight into its node; linked before the next read, so that a failure
        // leaves it with its person.
        auto* neu = new TKlausurKnoten(TSatzbild{bild});
        if (letzte == nullptr) {
            person.Klausuren = neu;
        } else {
            DahinterEinhaengen(neu, letzte);
        }
        letzte = neu;
        bild = datei.Lesen().data();
    }
    KlausurAusBild(bild, endesatz);
    return letzte;
}

void KlausurgruppeSchreiben(plattform::TSatzDatei& datei, const TPersonKnoten& person) {
    for (const TKlausurKnoten* k = person.Klausuren; k != nullptr; k = k->Nachfolger) {
        datei.Schreiben(KlausurBild(k->Daten));
    }
    datei.Schreiben(Endesatz());
}

namespace {

// The exam cursor follows the group to its last exam, as inserting each in turn leaves it.
void ZurLetztenKlausur() {
    if (AktuellePerson->Klausuren != nullptr) {
        AktuelleKlausur = Ende(AktuellePerson->Klausuren);
    }
}

} // namespace

bool KlausurenLesen() {
    bool gelesen = true;
    try {
        KlausurgruppeLesen(KlausurDatei, *AktuellePerson, KlausurPuffer);
    } catch (const plattform::EEAFehler&) {
        gelesen = false; // the exams read so far stay with the person
    }
    ZurLetztenKlausur();
    return gelesen;
}

bool KlausurenSchreiben() {
    try {
        KlausurgruppeSchreiben(KlausurDatei, *AktuellePerson);
    } catch (const plattform::EEAFehler&) {
        return false;
    }
    ZurLetztenKlausur();
    return true;
}

std::string KlsDateiname(const std::string& personDatei) {
    // Characters, not bytes: a byte that is no part of well-formed UTF-8 counts as one.
    const std::size_t anfang = plattform::Utf8AnfangVonHinten(personDatei, 4);
    if (anfang == std::string::npos) {
        return personDatei + ".kls";
    }
    return personDatei.substr(0, anfang) + ".kls";
}
