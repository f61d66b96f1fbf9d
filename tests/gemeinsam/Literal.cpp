/*
 * Gives straightforward versions of three operations on the global working state. Inserting a
 * person puts it in Matrikelnummer order, bubble sorting reorders the list by number or by name,
 * and loading fills the list from the person file and its exam file. Inserting counts every new
 * node in AnzahlNew and leaves the cursor on it. Sorting moves pairs with Tauschen and puts the
 * cursor back on the node it held. Loading empties the list, checks the file size against the
 * record size, then inserts each person record and reads its exams.
 */
#include "Literal.h"

#include "Datentypen_Dateibild.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Meldung.h"
#include "kern/SatzDatei.h"

#include <string_view>

namespace {

void ErstePersonAnlegen(const TPerson& kopie) {
    ++AnzahlNew;
    AktuellePerson = new TPersonKnoten{kopie, nullptr, nullptr, nullptr};
}

// Leaves the cursor on the node to insert behind (true) or on the head to insert before
// (false).
bool EinfuegestelleSuchen(std::int32_t n) {
    ZumAnfang();
    // E.g. list 10, 20, 30. n 5 and n 10 give false, so the insert goes before the head. n 25
    // steps to 30, finds it greater, steps back and stays on 20 for an insert behind it.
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
    // No greater number was found, so the cursor stays on the tail and the insert goes behind the
    // last node.
    return true;
}

// True when c must come after s. The order is by number in SortierungMatrikelnummer mode and by
// the normalised name otherwise.
bool FalschHerum(const TPersonKnoten* c, const TPersonKnoten* s, std::uint8_t modus) {
    if (modus == SortierungMatrikelnummer) {
        return c->Daten.Matrikelnummer > s->Daten.Matrikelnummer;
    }
    // char_traits<char> compares as unsigned char: the byte order the keys need.
    return Normalisieren(c->Daten.Name.text()).compare(Normalisieren(s->Daten.Name.text())) > 0;
}

} // namespace

void LiteralPersonEinordnen(TPerson person) {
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
        // neu keeps a null Vorgaenger and becomes the new head.
        neu->Nachfolger = h;
        h->Vorgaenger = neu;
    }
    AktuellePerson = neu;
}

void LiteralSortieren(std::uint8_t modus) {
    if (ListeLeer()) {
        plattform::MeldungZeigen("War nicht viel zu tun!");
        return;
    }
    TPersonKnoten* gemerkt = AktuellePerson;
    bool getauscht = true;
    // Passes repeat until one pass makes no swap.
    while (getauscht) {
        getauscht = false;
        ZumAnfang();
        while (AktuellePerson->Nachfolger != nullptr) {
            if (FalschHerum(AktuellePerson, AktuellePerson->Nachfolger, modus)) {
                Tauschen();
                getauscht = true;
            } else {
                // The cursor moves on only when the pair is already in order.
                AktuellePerson = AktuellePerson->Nachfolger;
            }
        }
    }
    // The cursor goes back to the same node, not to the same position.
    AktuellePerson = gemerkt;
}

bool LiteralLaden() {
    // The list is emptied first. When a later step throws, the persons read so far stay in the
    // list.
    ListeLeeren();
    bool ergebnis = false;
    plattform::TSatzDatei personDatei;
    try {
        personDatei.Zuordnen(Quelldatei);
        personDatei.Oeffnen(1);
        if (!plattform::DateiVorhanden(Quelldatei)) {
            return false;
        }
        // A size that is not a whole number of person records is refused before anything is read.
        if (personDatei.Groesse() % static_cast<std::int64_t>(PersonSatzgroesse) != 0) {
            plattform::MeldungZeigen("Die Datei paßt nicht zum Dateiformat!");
            personDatei.Schliessen();
            return false;
        }
        personDatei.Schliessen();
        personDatei.Oeffnen(PersonSatzgroesse);
        KlausurDatei.Zuordnen(KlsDateiname(Quelldatei));
        KlausurDatei.Oeffnen(KlausurSatzgroesse);
        while (!personDatei.Ende()) {
            TPersonBild bild{};
            personDatei.Lesen(bild);
            LiteralPersonEinordnen(PersonAusBild(bild));
            // A person whose exams cannot be read ends the load with the same message as a file
            // that cannot be opened.
            if (!KlausurenLesen()) {
                throw plattform::EEAFehler("Klausurdatei zu kurz");
            }
        }
        ZumAnfang();
        personDatei.Schliessen();
        KlausurDatei.Schliessen();
        ergebnis = true;
    } catch (const plattform::EEAFehler&) {
        plattform::MeldungZeigen("Öffnen der Datei ist nicht möglich!");
    }
    // Reached after success and after a caught error. The early returns above skip it.
    personDatei.Verwerfen();
    KlausurDatei.Verwerfen();
    return ergebnis;
}
