#include "Zeigeroperationen.h"

#include "UKlausur.h"
#include "kern/Meldung.h"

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

// Leaves the cursor on the node to insert behind (true) or on the head to insert before
// (false).
bool EinfuegestelleSuchen(std::int32_t n) {
    ZumAnfang();
    if (AktuellePerson->Daten.Matrikelnummer >= n) {
        return false;
    }
    while (AktuellePerson->Nachfolger != nullptr) {
        AktuellePerson = AktuellePerson->Nachfolger;
        if (AktuellePerson->Daten.Matrikelnummer > n) {
            AktuellePerson = AktuellePerson->Vorgaenger;
            return true;
        }
    }
    return true;
}

} // namespace

void PersonEinordnen(TPerson person) {
    const TPerson kopie = person;
    if (ListeLeer()) {
        ErstePersonAnlegen(kopie);
        return;
    }
    ++AnzahlNew;
    auto* neu = new TPersonKnoten{kopie, nullptr, nullptr, nullptr};
    if (EinfuegestelleSuchen(kopie.Matrikelnummer)) {
        TPersonKnoten* c = AktuellePerson;
        neu->Nachfolger = c->Nachfolger;
        neu->Vorgaenger = c;
        if (c->Nachfolger != nullptr) {
            c->Nachfolger->Vorgaenger = neu;
        }
        c->Nachfolger = neu;
    } else {
        TPersonKnoten* h = AktuellePerson;
        neu->Nachfolger = h;
        h->Vorgaenger = neu;
    }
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

std::string Normalisieren(std::string_view text) {
    std::string schluessel;
    schluessel.reserve(text.size() + 4);
    for (const char zeichen : text) {
        auto c = static_cast<unsigned char>(zeichen);
        if (c >= 'a' && c <= 'z') {
            c = static_cast<unsigned char>(c - 'a' + 'A');
        }
        switch (c) {
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC4:
            schluessel += 'A';
            break;
        case 0xC8:
        case 0xC9:
        case 0xCA:
            schluessel += 'E';
            break;
        case 0xCC:
        case 0xCD:
        case 0xCE:
            schluessel += 'I';
            break;
        case 0xD2:
        case 0xD3:
        case 0xD4:
        case 0xD6:
            schluessel += 'O';
            break;
        case 0xD9:
        case 0xDA:
        case 0xDB:
        case 0xDC:
            schluessel += 'U';
            break;
        case 0xDF:
            schluessel += "SS";
            break;
        default:
            schluessel += static_cast<char>(c);
        }
    }
    return schluessel;
}

void Tauschen() {
    TPersonKnoten* c = AktuellePerson;
    TPersonKnoten* s = c->Nachfolger;
    TPersonKnoten* p = c->Vorgaenger;
    TPersonKnoten* t = s->Nachfolger;
    if (p != nullptr) {
        p->Nachfolger = s;
    }
    if (t != nullptr) {
        t->Vorgaenger = c;
    }
    s->Vorgaenger = p;
    s->Nachfolger = c;
    c->Vorgaenger = s;
    c->Nachfolger = t;
}

namespace {

// Unsigned byte order, shorter prefix first: std::string compares through char_traits<char>,
// whose compare is specified as unsigned for char.
bool SchluesselGroesser(std::string_view a, std::string_view b) {
    return a.compare(b) > 0;
}

bool FalschHerum(const TPersonKnoten* c, const TPersonKnoten* s, std::uint8_t modus) {
    if (modus == SortierungMatrikelnummer) {
        return c->Daten.Matrikelnummer > s->Daten.Matrikelnummer;
    }
    return SchluesselGroesser(Normalisieren(c->Daten.Name.text()),
                              Normalisieren(s->Daten.Name.text()));
}

} // namespace

void Sortieren(std::uint8_t modus) {
    if (ListeLeer()) {
        plattform::MeldungZeigen("War nicht viel zu tun!");
        return;
    }
    TPersonKnoten* gemerkt = AktuellePerson;
    bool getauscht = true;
    while (getauscht) {
        getauscht = false;
        ZumAnfang();
        while (AktuellePerson->Nachfolger != nullptr) {
            if (FalschHerum(AktuellePerson, AktuellePerson->Nachfolger, modus)) {
                Tauschen();
                getauscht = true;
            } else {
                AktuellePerson = AktuellePerson->Nachfolger;
            }
        }
    }
    AktuellePerson = gemerkt;
}
