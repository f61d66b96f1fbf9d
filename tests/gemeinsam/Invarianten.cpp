/*
 * Checks the doubly linked person list and each person's exam chain, reached from the global
 * cursor AktuellePerson. The helpers walk back through Vorgaenger to the head and then forward
 * through Nachfolger. Each walk keeps a set of nodes already seen, so a cycle ends it instead of
 * looping forever. InvariantenHalten returns the first broken rule as a gtest failure with its
 * message. TInvariantenPruefung turns the number order check and the exam cursor checks on or off.
 */
#include "Invarianten.h"

#include <sstream>
#include <unordered_set>

namespace {

::testing::AssertionResult Fehler(const std::string& text) {
    return ::testing::AssertionFailure() << text;
}

// Returns null on an empty list. Otherwise it returns the first node without a Vorgaenger, or, on
// a cycle, the node met a second time.
TPersonKnoten* Anfang() {
    TPersonKnoten* k = AktuellePerson;
    std::unordered_set<const TPersonKnoten*> gesehen;
    while (k != nullptr && k->Vorgaenger != nullptr && gesehen.insert(k).second) {
        k = k->Vorgaenger;
    }
    return k;
}

} // namespace

std::vector<TPersonKnoten*> PersonenknotenVomAnfang() {
    std::vector<TPersonKnoten*> knoten;
    std::unordered_set<const TPersonKnoten*> gesehen;
    // On a cycle each node is listed once and the walk stops at the repeat.
    for (TPersonKnoten* k = Anfang(); k != nullptr && gesehen.insert(k).second; k = k->Nachfolger) {
        knoten.push_back(k);
    }
    return knoten;
}

std::vector<std::int32_t> MatrikelnummernVomAnfang() {
    std::vector<std::int32_t> nummern;
    for (const TPersonKnoten* k : PersonenknotenVomAnfang()) {
        nummern.push_back(k->Daten.Matrikelnummer);
    }
    return nummern;
}

// `person` must not be null; its chain is walked from the head it points to.
std::vector<TKlausurKnoten*> KlausurknotenVon(const TPersonKnoten* person) {
    std::vector<TKlausurKnoten*> knoten;
    std::unordered_set<const TKlausurKnoten*> gesehen;
    for (TKlausurKnoten* k = person->Klausuren; k != nullptr && gesehen.insert(k).second;
         k = k->Nachfolger) {
        knoten.push_back(k);
    }
    return knoten;
}

::testing::AssertionResult InvariantenHalten(TInvariantenPruefung pruefung) {
    // An empty list only needs no exam cursor and balanced counters.
    if (AktuellePerson == nullptr) {
        if (AktuelleKlausur != nullptr) {
            return Fehler("leere Liste, aber AktuelleKlausur ist gesetzt");
        }
        if (AnzahlNew - AnzahlDispose != 0) {
            std::ostringstream s;
            s << "leere Liste, aber AnzahlNew - AnzahlDispose = " << AnzahlNew - AnzahlDispose;
            return Fehler(s.str());
        }
        return ::testing::AssertionSuccess();
    }

    // Backwards from the cursor to the head, without looping forever on a cycle.
    std::unordered_set<const TPersonKnoten*> personen;
    TPersonKnoten* kopf = AktuellePerson;
    personen.insert(kopf);
    while (kopf->Vorgaenger != nullptr) {
        // Each back link is checked against the forward link before stepping, so a one-way break
        // shows up here.
        if (kopf->Vorgaenger->Nachfolger != kopf) {
            return Fehler("Vorgaenger->Nachfolger zeigt nicht zurück (rückwärts)");
        }
        kopf = kopf->Vorgaenger;
        if (!personen.insert(kopf).second) {
            return Fehler("Zyklus in der Personenliste (rückwärts)");
        }
    }

    // Forwards over the whole list.
    personen.clear();
    std::unordered_set<const TKlausurKnoten*> klausuren;
    bool cursorGefunden = false;
    std::int64_t anzahl = 0;
    const TPersonKnoten* vorher = nullptr;
    for (const TPersonKnoten* k = kopf; k != nullptr; k = k->Nachfolger) {
        if (!personen.insert(k).second) {
            return Fehler("Zyklus in der Personenliste (vorwärts)");
        }
        ++anzahl;
        // vorher starts null, so the head itself must have no Vorgaenger.
        if (k->Vorgaenger != vorher) {
            return Fehler("Nachfolger->Vorgaenger zeigt nicht zurück");
        }
        if (k == AktuellePerson) {
            cursorGefunden = true;
        }
        // The order is ascending but allows equal neighbours: 3 then 3 passes, 4 then 3 fails.
        if (pruefung.Nummernfolge && vorher != nullptr &&
            vorher->Daten.Matrikelnummer > k->Daten.Matrikelnummer) {
            std::ostringstream s;
            s << "nicht in Nummernfolge: " << vorher->Daten.Matrikelnummer << " vor "
              << k->Daten.Matrikelnummer;
            return Fehler(s.str());
        }
        // Each length byte is checked against its field's capacity: 10 for PLZ and 30 for the
        // others.
        if (k->Daten.Name.Laenge > 30 || k->Daten.Vorname.Laenge > 30 ||
            k->Daten.StrasseHausnr.Laenge > 30 || k->Daten.PLZ.Laenge > 10 ||
            k->Daten.Wohnort.Laenge > 30 || k->Daten.Telefonnummer.Laenge > 30 ||
            k->Daten.EMail.Laenge > 30) {
            return Fehler("Längenbyte über der Kapazität in einem Personensatz");
        }
        if (k->Klausuren != nullptr && k->Klausuren->Vorgaenger != nullptr) {
            return Fehler("Klausuren zeigt nicht auf den Kopf der Kette");
        }
        const TKlausurKnoten* kv = nullptr;
        for (const TKlausurKnoten* e = k->Klausuren; e != nullptr; e = e->Nachfolger) {
            // One set spans every chain, so an exam node shared by two persons also fails.
            if (!klausuren.insert(e).second) {
                return Fehler("Klausurknoten doppelt oder Zyklus in einer Kette");
            }
            if (e->Vorgaenger != kv) {
                return Fehler("Klausurkette: Vorgaenger stimmt nicht");
            }
            if (e->Daten.Fachname.Laenge > 30) {
                return Fehler("Längenbyte über der Kapazität in einem Klausursatz");
            }
            if (pruefung.KlausurcursorImAktuellen && e == AktuelleKlausur && k != AktuellePerson) {
                return Fehler("AktuelleKlausur liegt in der Kette einer anderen Person");
            }
            kv = e;
        }
        vorher = k;
    }
    // A cursor outside the list, e.g. on a node cut off by a broken forward link, fails here.
    if (!cursorGefunden) {
        return Fehler("AktuellePerson liegt nicht in der Liste");
    }
    if (AnzahlNew - AnzahlDispose != anzahl) {
        std::ostringstream s;
        s << "AnzahlNew - AnzahlDispose = " << AnzahlNew - AnzahlDispose << ", Knoten: " << anzahl;
        return Fehler(s.str());
    }
    if (pruefung.KlausurcursorImAktuellen) {
        // A null exam cursor passes both checks.
        if (AktuellePerson->Klausuren == nullptr && AktuelleKlausur != nullptr) {
            return Fehler("AktuelleKlausur gesetzt, aber die aktuelle Person hat keine Klausur");
        }
        if (AktuelleKlausur != nullptr && klausuren.count(AktuelleKlausur) == 0) {
            return Fehler("AktuelleKlausur liegt in keiner Kette der Liste");
        }
    }
    return ::testing::AssertionSuccess();
}
