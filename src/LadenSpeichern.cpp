#include "Dateiformat.h"
#include "Datentypen.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Dateiersatz.h"
#include "kern/Meldung.h"
#include "kern/SatzDatei.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <string>

namespace {

// Insertion while loading. The list is built from empty by insertions only, so it stays in
// number order, and the place that PersonEinordnen finds by walking from the head is known
// without the walk: before the head when the head's number is greater or equal, otherwise
// directly behind the last node whose number is not greater. The last node of every number
// is kept in an index, which makes a load of n persons n log n instead of n squared.
class TLadeliste {
public:
    void Einordnen(const TPerson& person) {
        const std::int32_t n = person.Matrikelnummer;
        ++AnzahlNew;
        auto* neu = new TPersonKnoten{person, nullptr, nullptr, nullptr};
        if (kopf_ == nullptr || kopf_->Daten.Matrikelnummer >= n) {
            neu->Nachfolger = kopf_;
            if (kopf_ != nullptr) {
                kopf_->Vorgaenger = neu;
            }
            kopf_ = neu;
            letzter_.try_emplace(n, neu); // a group of n that exists keeps its last node
        } else {
            // The head's number is smaller, so a group not greater than n exists.
            auto davor = std::prev(letzter_.upper_bound(n));
            TPersonKnoten* c = davor->second;
            neu->Vorgaenger = c;
            neu->Nachfolger = c->Nachfolger;
            if (c->Nachfolger != nullptr) {
                c->Nachfolger->Vorgaenger = neu;
            }
            c->Nachfolger = neu;
            letzter_[n] = neu;
        }
        AktuellePerson = neu;
    }

private:
    TPersonKnoten* kopf_ = nullptr;
    std::map<std::int32_t, TPersonKnoten*> letzter_;
};

enum class TLadeergebnis { Geladen, Formatfehler, Oeffnungsfehler };

// The exam file is closed however a load or a save ends.
struct TKlausurDateiSchliessen {
    TKlausurDateiSchliessen() = default;
    TKlausurDateiSchliessen(const TKlausurDateiSchliessen&) = delete;
    TKlausurDateiSchliessen& operator=(const TKlausurDateiSchliessen&) = delete;
    ~TKlausurDateiSchliessen() { KlausurDatei.Verwerfen(); }
};

// Reads the pair into a new list; AktuellePerson is null at the start.
TLadeergebnis PaarLesen() {
    TKlausurDateiSchliessen schliessen;
    plattform::TSatzDatei personDatei;
    personDatei.Zuordnen(Quelldatei);
    personDatei.Oeffnen(1);
    // Some names that are not files open all the same (a device, a pipe).
    if (!plattform::DateiVorhanden(Quelldatei)) {
        return TLadeergebnis::Oeffnungsfehler;
    }
    if (personDatei.Groesse() % static_cast<std::int64_t>(PersonSatzgroesse) != 0) {
        return TLadeergebnis::Formatfehler;
    }
    personDatei.Schliessen();
    personDatei.Oeffnen(PersonSatzgroesse);

    const std::string klausurName = KlsDateiname(Quelldatei);
    KlausurDatei.Zuordnen(klausurName);
    KlausurDatei.Oeffnen(KlausurSatzgroesse);
    if (!plattform::DateiVorhanden(klausurName)) {
        return TLadeergebnis::Oeffnungsfehler;
    }

    TLadeliste liste;
    while (!personDatei.Ende()) {
        TPersonBild bild{};
        personDatei.Lesen(bild);
        liste.Einordnen(PersonAusBild(bild));
        if (!KlausurenLesen()) {
            return TLadeergebnis::Oeffnungsfehler;
        }
    }
    ZumAnfang();
    personDatei.Schliessen();
    KlausurDatei.Schliessen();
    return TLadeergebnis::Geladen;
}

// Writes the list, from its first person on, to fresh files and puts them in place of the
// pair named by Zieldatei only when both are complete.
void PaarSchreiben() {
    plattform::TSatzDatei personDatei;
    plattform::TDateiersatz personErsatz(personDatei, Zieldatei);
    plattform::TDateiersatz klausurErsatz(KlausurDatei, KlsDateiname(Zieldatei));
    personErsatz.Anlegen(PersonSatzgroesse);
    klausurErsatz.Anlegen(KlausurSatzgroesse);

    ZumAnfang();
    for (;;) {
        const TPerson kopie = AktuellePerson->Daten;
        if (!KlausurenSchreiben()) {
            throw plattform::EEAFehler("Klausuren nicht geschrieben");
        }
        personDatei.Schreiben(PersonBild(kopie));
        if (AktuellePerson->Nachfolger == nullptr) {
            break;
        }
        AktuellePerson = AktuellePerson->Nachfolger;
    }
    plattform::TDateiersatz* const ersaetze[] = {&klausurErsatz, &personErsatz};
    plattform::Einsetzen(ersaetze);
}

// Puts both cursors back however a save ends.
class TCursorZuruecksetzen {
public:
    TCursorZuruecksetzen()
        : person_(AktuellePerson)
        , klausur_(AktuelleKlausur) {}
    TCursorZuruecksetzen(const TCursorZuruecksetzen&) = delete;
    TCursorZuruecksetzen& operator=(const TCursorZuruecksetzen&) = delete;
    ~TCursorZuruecksetzen() {
        AktuellePerson = person_;
        AktuelleKlausur = klausur_;
    }

private:
    TPersonKnoten* person_;
    TKlausurKnoten* klausur_;
};

} // namespace

bool Laden() {
    // The pair is read into a fresh list; the list in memory is released only when the whole
    // pair has been read, so a mistaken or failed load loses nothing.
    TPersonKnoten* const altePerson = AktuellePerson;
    TKlausurKnoten* const alteKlausur = AktuelleKlausur;
    const TPerson alterPersonPuffer = PersonPuffer;
    const TKlausur alterKlausurPuffer = KlausurPuffer;
    const auto altesZurueck = [&] {
        AktuelleKlausur = nullptr;
        ListeLeeren();
        AktuellePerson = altePerson;
        AktuelleKlausur = alteKlausur;
        PersonPuffer = alterPersonPuffer;
        KlausurPuffer = alterKlausurPuffer;
    };

    AktuellePerson = nullptr;
    AktuelleKlausur = nullptr;
    TLadeergebnis ergebnis = TLadeergebnis::Oeffnungsfehler;
    try {
        ergebnis = PaarLesen();
    } catch (const plattform::EEAFehler&) {
        ergebnis = TLadeergebnis::Oeffnungsfehler;
    } catch (...) {
        altesZurueck();
        throw;
    }
    if (ergebnis != TLadeergebnis::Geladen) {
        altesZurueck();
        plattform::MeldungZeigen(ergebnis == TLadeergebnis::Formatfehler
                                     ? "Die Datei paßt nicht zum Dateiformat!"
                                     : "Öffnen der Datei ist nicht möglich!");
        return false;
    }

    // Release the old list as a load that empties the list first would have, then keep the
    // new one with the cursors and the last record read.
    TPersonKnoten* const neuePerson = AktuellePerson;
    TKlausurKnoten* const neueKlausur = AktuelleKlausur;
    const TKlausur letzterSatz = KlausurPuffer;
    KlausurPuffer = alterKlausurPuffer;
    AktuellePerson = altePerson;
    AktuelleKlausur = nullptr;
    ListeLeeren();
    AktuellePerson = neuePerson;
    AktuelleKlausur = neueKlausur;
    if (neuePerson != nullptr) {
        KlausurPuffer = letzterSatz; // every person read at least its end record
    }
    PersonPuffer = alterPersonPuffer;
    return true;
}

bool Speichern() {
    if (ListeLeer()) {
        plattform::MeldungZeigen("Liste ist leer!");
        return false;
    }
    bool gespeichert = false;
    {
        const TCursorZuruecksetzen zuruecksetzen;
        try {
            PaarSchreiben();
            gespeichert = true;
        } catch (const plattform::EEAFehler&) {
            gespeichert = false;
        }
    }
    if (!gespeichert) {
        plattform::MeldungZeigen("Speichern fehlgeschlagen!");
    }
    return gespeichert;
}
