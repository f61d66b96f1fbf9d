#include "Zeigeroperationen.h"

#include "UKlausur.h"

bool ListeLeer() {
    return AktuellePerson == nullptr;
}

void ZumAnfang() {
    if (ListeLeer()) {
        return;
    }
    while (AktuellePerson->Vorgaenger != nullptr) {
        AktuellePerson = AktuellePerson->Vorgaenger;
    }
}

void PersonLesen() {
    if (ListeLeer()) {
        PersonPuffer.Name.leeren();
    } else {
        PersonPuffer = AktuellePerson->Daten;
    }
}

void PersonSchreiben() {
    AktuellePerson->Daten = PersonPuffer;
}

TPersonNachbarn PersonNachbarn() {
    if (ListeLeer()) {
        return {false, false};
    }
    return {AktuellePerson->Vorgaenger != nullptr, AktuellePerson->Nachfolger != nullptr};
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
        neu->Nachfolger = kopf;
        kopf->Vorgaenger = neu;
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
    neu->Vorgaenger = davor;
    neu->Nachfolger = davor->Nachfolger;
    if (davor->Nachfolger != nullptr) {
        davor->Nachfolger->Vorgaenger = neu;
    }
    davor->Nachfolger = neu;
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
    TPersonKnoten* p = c->Vorgaenger;
    TPersonKnoten* s = c->Nachfolger;
    if (p == nullptr && s != nullptr) {
        s->Vorgaenger = nullptr;
        AktuellePerson = s;
    } else if (p != nullptr && s == nullptr) {
        p->Nachfolger = nullptr;
        AktuellePerson = p;
    } else if (p != nullptr && s != nullptr) {
        p->Nachfolger = s;
        s->Vorgaenger = p;
        AktuellePerson = s;
    } else {
        AktuellePerson = nullptr;
    }
    delete c;
    ++AnzahlDispose;
}

void ListeLeeren() {
    while (!ListeLeer()) {
        KlausurenLoeschen();
        PersonLoeschen();
    }
}
