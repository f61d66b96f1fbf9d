// Loading with the index of last nodes against loading as first designed (emptying first,
// inserting each person with the walk from the head), on many seeded random file pairs:
// the same list, cursors, buffers and counters after every successful load.

#include "Datentypen_Dateibild.h"
#include "Invarianten.h"
#include "Literal.h"
#include "SpeicherTest.h"
#include "Zeigeroperationen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Everything a load leaves behind, as bytes and positions.
struct TLadestand {
    std::vector<std::string> personen; // record bytes, then each exam's bytes
    int aktuellePerson = -1;
    int klausurPerson = -1; // where AktuelleKlausur is: person index, exam index
    int klausurStelle = -1;
    std::string klausurPuffer;
    std::string personPuffer;
    std::int32_t neu = 0;
    std::int32_t entfernt = 0;
    bool ergebnis = false;
    std::vector<std::string> meldungen;

    bool operator==(const TLadestand&) const = default;
};

std::string Bytes(const void* p, std::size_t n) {
    return {static_cast<const char*>(p), n};
}

TLadestand Erfassen(bool ergebnis, const Meldungsrekorder& rekorder) {
    TLadestand s;
    s.ergebnis = ergebnis;
    const auto knoten = PersonenknotenVomAnfang();
    for (std::size_t i = 0; i < knoten.size(); ++i) {
        std::string zeile = Bytes(&knoten[i]->Daten, sizeof(TPerson));
        const auto kette = KlausurknotenVon(knoten[i]);
        for (std::size_t j = 0; j < kette.size(); ++j) {
            zeile += "|" + Bytes(&kette[j]->Daten, sizeof(TKlausur));
            if (kette[j] == AktuelleKlausur) {
                s.klausurPerson = static_cast<int>(i);
                s.klausurStelle = static_cast<int>(j);
            }
        }
        if (knoten[i] == AktuellePerson) {
            s.aktuellePerson = static_cast<int>(i);
        }
        s.personen.push_back(zeile);
    }
    s.klausurPuffer = Bytes(&KlausurPuffer, sizeof(TKlausur));
    s.personPuffer = Bytes(&PersonPuffer, sizeof(TPerson));
    s.neu = AnzahlNew;
    s.entfernt = AnzahlDispose;
    s.meldungen = rekorder.meldungen();
    return s;
}

class LadenDifferenzTest : public SpeicherTest {
protected:
    std::mt19937 zufall{4711};

    int Zahl(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); }

    std::string Text(int max) {
        std::string t;
        for (int i = Zahl(0, max); i > 0; --i) {
            t += static_cast<char>(Zahl(0, 255));
        }
        return t;
    }

    // A random pair: persons with numbers from a small or a wide range (many or few equal
    // numbers, the extremes of 32 bits), in random order or rising for all or the first part
    // of the file (strictly or with equal neighbours), each with 0 to 4 exams, sometimes extra
    // records behind the last end record.
    void PaarSchreiben(const std::string& name) {
        TBytes personen;
        TBytes klausuren;
        const int n = Zahl(0, 120);
        const int bereich = Zahl(0, 2);
        std::vector<std::int32_t> nummern;
        for (int i = 0; i < n; ++i) {
            nummern.push_back(bereich == 0   ? Zahl(0, 5)
                              : bereich == 1 ? Zahl(0, 9999)
                                             : Zahl(-2147483647 - 1, 2147483647));
        }
        const int ordnung = Zahl(0, 3);
        if (ordnung > 0) {
            const auto steigendBis = nummern.begin() + (ordnung == 3 ? Zahl(0, n) : n);
            std::sort(nummern.begin(), steigendBis);
            if (ordnung == 1) {
                nummern.erase(std::unique(nummern.begin(), nummern.end()), nummern.end());
            }
        }
        for (const std::int32_t nummer : nummern) {
            TPerson p{};
            p.Matrikelnummer = nummer;
            p.Name.setzen(Text(30));
            p.Vorname.setzen(Text(30));
            p.PLZ.setzen(Text(10));
            p.Fachrichtung = static_cast<std::uint8_t>(Zahl(0, 255));
            const auto bild = PersonBild(p);
            personen.insert(personen.end(), bild.begin(), bild.end());
            for (int k = Zahl(0, 4); k > 0; --k) {
                TKlausur kl{};
                kl.Fachname.setzen("F" + Text(29));
                kl.Datum = Zahl(-700000, 3000000) + Zahl(0, 3) / 4.0;
                kl.Punkte = static_cast<std::uint8_t>(Zahl(0, 255));
                const auto kb = KlausurBild(kl);
                klausuren.insert(klausuren.end(), kb.begin(), kb.end());
            }
            const auto ende = Endesatz();
            klausuren.insert(klausuren.end(), ende.begin(), ende.end());
        }
        if (Zahl(0, 4) == 0) {
            klausuren.insert(klausuren.end(), 44 * static_cast<std::size_t>(Zahl(1, 3)), 0x41);
        }
        DateiSchreiben(ordner.pfad(name + ".dat"), personen);
        DateiSchreiben(ordner.pfad(name + ".kls"), klausuren);
    }

    // Starts from a list of a few persons with exams or from none, as a load in the window
    // may.
    void Ausgangsliste(int art) {
        if (art == 1) {
            ListeAufbauen({3, 1, 2}, 2);
        }
        PersonPuffer = PersonMit(77, "Puffer");
        KlausurPuffer = KlausurMit("Puffer", 1.0, 9);
    }
};

TEST_F(LadenDifferenzTest, GleichesErgebnisWieDerSchrittweiseLadevorgang) {
    for (int runde = 0; runde < 300; ++runde) {
        SCOPED_TRACE(runde);
        const std::string name = "paar" + std::to_string(runde);
        PaarSchreiben(name);
        Quelldatei = ordner.pfad(name + ".dat");
        const int art = runde % 2;

        TLadestand schnell;
        {
            Meldungsrekorder rekorder;
            Ausgangsliste(art);
            const bool ok = Laden();
            ASSERT_TRUE(InvariantenHalten({.KlausurcursorImAktuellen = false}));
            schnell = Erfassen(ok, rekorder);
            ListeLeeren();
            ArbeitszustandAufStart();
        }
        Quelldatei = ordner.pfad(name + ".dat");
        TLadestand literal;
        {
            Meldungsrekorder rekorder;
            Ausgangsliste(art);
            const bool ok = LiteralLaden();
            literal = Erfassen(ok, rekorder);
            ListeLeeren();
            ArbeitszustandAufStart();
        }
        ASSERT_TRUE(schnell.ergebnis);
        ASSERT_EQ(schnell, literal);
    }
}

} // namespace
