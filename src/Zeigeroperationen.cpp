#include "Zeigeroperationen.h"

#include "UKlausur.h"
#include "Verkettung.h"

bool ListeLeer() {
    return AktuellePerson == nullptr;
}

void ZumAnfang() {
    if (!ListeLeer()) {
        AktuellePerson = Anfang(AktuellePerson);
    }
}

void PersonLesen() {
    Lesen(AktuellePerson, PersonPuffer);
}

void PersonSchreiben() {
    AktuellePerson->Daten = PersonPuffer;
}

TNachbarn PersonNachbarn() {
    return Nachbarn(AktuellePerson);
}

void NaechstePerson() {
    AktuellePerson = AktuellePerson->Nachfolger;
    PersonLesen();
    AktuelleKlausur = AktuellePerson->Klausuren;
    KlausurLesen();
}

void VorherigePerson() {
    AktuellePerson = AktuellePerson->Vorgaenger;
    PersonLesen();
    AktuelleKlausur = AktuellePerson->Klausuren;
    KlausurLesen();
}

bool PersonSuchen(std::int32_t matrikelnummer, bool positionBehalten) {
    if (ListeLeer()) {
        return false;
    }
    TPersonKnoten* gemerkt = AktuellePerson;
    ZumAnfang();
    bool gefunden = false;
    for (;;) {
        if (AktuellePerson->Daten.Matrikelnummer == matrikelnummer) {
            PersonPuffer = AktuellePerson->Daten;
            gefunden = true;
            break;
        }
        if (AktuellePerson->Nachfolger == nullptr) {
            break;
        }
        AktuellePerson = AktuellePerson->Nachfolger;
    }
    if (!gefunden || positionBehalten) {
        AktuellePerson = gemerkt;
    }
    return gefunden;
}

namespace {

void ErstePersonAnlegen(const TPerson& kopie) {
    ++AnzahlNew;
    AktuellePerson = new TPersonKnoten{kopie, nullptr, nullptr, nullptr};
}

// The new node goes directly before the first node, counted from the head, whose number is
// greater than n; before the head when the head's number is greater or equal; at the end
// when no number is greater. Instead of walking back to the head and then forward again,
// the walk back from the cursor already notes the first greater node of that stretch, and
// only when there is none does the walk go on forward from the cursor.
void EinfuegestelleSuchenUndEinhaengen(TPersonKnoten* neu, std::int32_t n) {
    TPersonKnoten* ersterGroesserer = nullptr;
    TPersonKnoten* kopf = AktuellePerson;
    for (TPersonKnoten* k = AktuellePerson; k != nullptr; k = k->Vorgaenger) {
        if (k->Daten.Matrikelnummer > n) {
            ersterGroesserer = k;
        }
        kopf = k;
    }
    if (kopf->Daten.Matrikelnummer >= n) {
        DavorEinhaengen(neu, kopf);
        return;
    }
    TPersonKnoten* davor = nullptr;
    if (ersterGroesserer != nullptr) {
        davor = ersterGroesserer->Vorgaenger;
    } else {
        davor = AktuellePerson;
        while (davor->Nachfolger != nullptr && davor->Nachfolger->Daten.Matrikelnummer <= n) {
            davor = davor->Nachfolger;
        }
    }
    DahinterEinhaengen(neu, davor);
}

} // namespace

void PersonEinordnen(TPerson person) {
    // A copy first: PersonPuffer itself, or the read buffer of loading, may be passed.
    const TPerson kopie = person;
    if (ListeLeer()) {
        ErstePersonAnlegen(kopie);
        return;
    }
    ++AnzahlNew;
    auto* neu = new TPersonKnoten{kopie, nullptr, nullptr, nullptr};
    EinfuegestelleSuchenUndEinhaengen(neu, kopie.Matrikelnummer);
    AktuellePerson = neu;
}

void PersonEinfuegen() {
    PersonEinordnen(PersonPuffer);
}

void PersonLoeschen() {
    TPersonKnoten* c = AktuellePerson;
    if (c->Klausuren != nullptr) {
        KlausurenLoeschen();
    }
    // The successor becomes current when there is one, otherwise the predecessor.
    AktuellePerson = Aushaengen(c);
    delete c;
    ++AnzahlDispose;
}

void ListeLeeren() {
    while (!ListeLeer()) {
        KlausurenLoeschen();
        PersonLoeschen();
    }
}
