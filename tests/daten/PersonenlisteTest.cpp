/*
 * Unit tests for the person list: where sorted insertion puts a new person (duplicates and
 * unordered lists included), search with and without keeping the cursor, reading and writing the
 * person buffer, stepping with the exam cursor, the neighbour flags, deletion at each position,
 * clearing, and moving to the head. Each case builds its list with ListeAufbauen or
 * ListeInReihenfolge and checks numbers, cursors, buffers and counters, mostly also
 * InvariantenHalten. Table-driven tests call ListeLeeren at the end of each case, so the next case
 * starts from an empty list.
 */
#include "Arbeitszustand.h"
#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Nummern = std::vector<std::int32_t>;

// Adds nothing to the working-state fixture; each test starts from its state.
class PersonenlisteTest : public ArbeitszustandTest {};

// Builds a list in exactly the given order (not by insertion order), for lists that are not
// in number order.
void ListeInReihenfolge(const Nummern& nummern) {
    // Links each new node behind the previous one without going through the insertion rule, so the
    // numbers may be out of order. AnzahlNew rises once per node, so it still matches
    // AnzahlDispose after ListeLeeren releases the nodes. The cursor ends on the last node, or
    // stays null for an empty vector.
    TPersonKnoten* vorher = nullptr;
    for (const std::int32_t n : nummern) {
        ++AnzahlNew;
        auto* k =
            new TPersonKnoten{PersonMit(n, "P" + std::to_string(n)), nullptr, nullptr, vorher};
        if (vorher != nullptr) {
            vorher->Nachfolger = k;
        }
        vorher = k;
    }
    AktuellePerson = vorher;
}

// The first insert into an empty list gives a node with no exams and no neighbours, and the node
// is counted once.
TEST_F(PersonenlisteTest, ErstePersonInLeereListe) {
    EXPECT_TRUE(ListeLeer());
    PersonEinordnen(PersonMit(42));
    ASSERT_FALSE(ListeLeer());
    EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, 42);
    EXPECT_EQ(AktuellePerson->Klausuren, nullptr);
    EXPECT_EQ(AktuellePerson->Nachfolger, nullptr);
    EXPECT_EQ(AktuellePerson->Vorgaenger, nullptr);
    EXPECT_EQ(AnzahlNew, 1);
    EXPECT_FALSE(PersonNachbarn().Vorgaenger);
    EXPECT_FALSE(PersonNachbarn().Nachfolger);
}

TEST_F(PersonenlisteTest, EinordnenInGeordneteListe) {
    struct Fall {
        Nummern einfuegen;
        Nummern erwartet;
        std::int32_t aktuell;
    };
    // The cursor ends on the person inserted last. The int32 extremes are written as -2147483647 -
    // 1 so that the smallest value is a valid int expression.
    const std::vector<Fall> faelle = {
        {{5, 3, 9}, {3, 5, 9}, 9},
        {{5, 3, 9, 4}, {3, 4, 5, 9}, 4},
        {{-5, 2147483647, -2147483647 - 1, 0}, {-2147483647 - 1, -5, 0, 2147483647}, 0},
        {{1, 2, 3, 0}, {0, 1, 2, 3}, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(::testing::PrintToString(f.einfuegen));
        ListeAufbauen(f.einfuegen);
        EXPECT_EQ(MatrikelnummernVomAnfang(), f.erwartet);
        EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, f.aktuell);
        EXPECT_TRUE(InvariantenHalten({.Nummernfolge = true}));
        ListeLeeren();
    }
}

TEST_F(PersonenlisteTest, GleicheNummerVorDemKopfSonstHinterDieLetzteGleiche) {
    // Names tell the nodes apart: the new one is called "neu".
    struct Fall {
        Nummern liste;
        std::int32_t neu;
        std::size_t stelle; // index of the new node from the head
    };
    // In every case the new node is the cursor afterwards, and the name "neu" shows where it went.
    const std::vector<Fall> faelle = {
        {{5, 7, 9}, 5, 0},    // equal to the head: before the head
        {{5, 5, 9}, 5, 0},    // equal to a head that repeats: still before the head
        {{3, 5, 5, 9}, 5, 3}, // equal to later nodes: behind the last of them
        {{3, 5, 9}, 9, 3},    // equal to the last: at the end
        {{3}, 3, 0},          // one node, equal
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(::testing::PrintToString(f.liste) + " + " + std::to_string(f.neu));
        ListeAufbauen(f.liste);
        PersonEinordnen(PersonMit(f.neu, "neu"));
        const auto knoten = PersonenknotenVomAnfang();
        ASSERT_GT(knoten.size(), f.stelle);
        EXPECT_EQ(knoten[f.stelle]->Daten.Name.str(), "neu");
        EXPECT_EQ(AktuellePerson, knoten[f.stelle]);
        EXPECT_TRUE(InvariantenHalten({.Nummernfolge = true}));
        ListeLeeren();
    }
}

// The rule is applied from the head whatever the order. A number not above the head's goes in
// front; otherwise the walk passes every node whose number is not above the new one. For 8 in 1,
// 7, 4, 9 the walk passes 1, 7 and 4 and stops before 9. For 5 it stops at 7, so 5 goes behind 1.
TEST_F(PersonenlisteTest, EinordnenInUngeordneteListe) {
    struct Fall {
        std::int32_t neu;
        Nummern erwartet;
    };
    const std::vector<Fall> faelle = {
        {5, {1, 5, 7, 4, 9}}, {0, {0, 1, 7, 4, 9}}, {10, {1, 7, 4, 9, 10}},
        {1, {1, 1, 7, 4, 9}}, {4, {1, 4, 7, 4, 9}}, {8, {1, 7, 4, 8, 9}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.neu);
        ListeInReihenfolge({1, 7, 4, 9});
        // The cursor starts on 4, and the results show that its position does not change where the
        // new node goes.
        AktuellePerson = PersonenknotenVomAnfang()[2]; // cursor anywhere
        PersonEinordnen(PersonMit(f.neu));
        EXPECT_EQ(MatrikelnummernVomAnfang(), f.erwartet);
        EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, f.neu);
        EXPECT_TRUE(InvariantenHalten());
        ListeLeeren();
    }
}

// Inserting from the buffer makes the new node current but keeps the buffer's contents. The exam
// cursor keeps pointing at the same exam node.
TEST_F(PersonenlisteTest, EinordnenLaesstPufferUndKlausurcursorStehen) {
    ListeAufbauen({10, 20}, 2);
    TKlausurKnoten* klausur = AktuelleKlausur;
    PersonPuffer = PersonMit(15, "Puffer");
    PersonEinfuegen();
    EXPECT_EQ(AktuellePerson->Daten.Name.str(), "Puffer");
    EXPECT_EQ(PersonPuffer.Name.str(), "Puffer");
    EXPECT_EQ(AktuelleKlausur, klausur);
    EXPECT_EQ(MatrikelnummernVomAnfang(), (Nummern{10, 15, 20}));
}

TEST_F(PersonenlisteTest, SuchenMitUndOhneBehalten) {
    struct Fall {
        std::int32_t gesucht;
        bool behalten;
        bool gefunden;
        std::int32_t aktuellDanach;
        std::string pufferName;
    };
    // List 10, 20, 30 with the cursor on 30 and "vorher" in the buffer.
    const std::vector<Fall> faelle = {
        {20, false, true, 20, "P20"},     {20, true, true, 30, "P20"},
        {10, false, true, 10, "P10"},     {30, false, true, 30, "P30"},
        {25, false, false, 30, "vorher"}, {25, true, false, 30, "vorher"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.gesucht) + (f.behalten ? " behalten" : ""));
        ListeInReihenfolge({10, 20, 30});
        PersonPuffer = PersonMit(1, "vorher");
        KlausurPuffer = KlausurMit("unberuehrt");
        EXPECT_EQ(PersonSuchen(f.gesucht, f.behalten), f.gefunden);
        EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, f.aktuellDanach);
        EXPECT_EQ(PersonPuffer.Name.str(), f.pufferName);
        EXPECT_EQ(KlausurPuffer.Fachname.str(), "unberuehrt");
        ListeLeeren();
    }
}

// The search runs from the head, so the first of two equal numbers is found.
TEST_F(PersonenlisteTest, SuchenFindetDenDuplikatNaeherAmKopf) {
    ListeInReihenfolge({4, 7, 7});
    PersonenknotenVomAnfang()[1]->Daten.Name.setzen("erster");
    PersonenknotenVomAnfang()[2]->Daten.Name.setzen("zweiter");
    ASSERT_TRUE(PersonSuchen(7, false));
    EXPECT_EQ(PersonPuffer.Name.str(), "erster");
    EXPECT_EQ(AktuellePerson, PersonenknotenVomAnfang()[1]);
}

// On an empty list the search fails and leaves the buffer as it was.
TEST_F(PersonenlisteTest, SuchenInLeererListe) {
    PersonPuffer = PersonMit(5, "bleibt");
    EXPECT_FALSE(PersonSuchen(5, false));
    EXPECT_EQ(PersonPuffer.Name.str(), "bleibt");
    EXPECT_TRUE(ListeLeer());
}

// Only the name's length is reset. Its old bytes "Alt" stay in the array, and the other fields
// keep their values.
TEST_F(PersonenlisteTest, LesenAufLeererListeAendertNurDieNamenslaenge) {
    PersonPuffer = PersonMit(1234, "Alt", "Bleibt");
    PersonLesen();
    EXPECT_TRUE(PersonPuffer.Name.leer());
    EXPECT_EQ(std::string(PersonPuffer.Name.Zeichen.data(), 3), "Alt");
    EXPECT_EQ(PersonPuffer.Matrikelnummer, 1234);
    EXPECT_EQ(PersonPuffer.Vorname.str(), "Bleibt");
}

// Writing 5000 into the head breaks the number order without moving the node, and the exam chain
// stays. ZumAnfang left the exam cursor on another person's exam, so that invariant is switched
// off.
TEST_F(PersonenlisteTest, SchreibenUeberschreibtOhneNeuZuOrdnen) {
    ListeAufbauen({1000, 2000, 3000}, 1);
    ZumAnfang();
    TKlausurKnoten* klausuren = AktuellePerson->Klausuren;
    PersonPuffer = PersonMit(5000, "Neu");
    PersonSchreiben();
    EXPECT_EQ(MatrikelnummernVomAnfang(), (Nummern{5000, 2000, 3000}));
    EXPECT_EQ(AktuellePerson->Klausuren, klausuren);
    EXPECT_TRUE(InvariantenHalten({.KlausurcursorImAktuellen = false}));
}

// Stepping to a person points the exam cursor at that person's first exam and loads that exam into
// the buffer. For a person without exams the cursor becomes null and only the buffer's subject
// name is emptied.
TEST_F(PersonenlisteTest, SchrittweiseMitKlausurcursor) {
    ListeAufbauen({1, 2, 3});
    // Person 2 gets two exams, 1 and 3 none.
    ZumAnfang();
    AktuellePerson = AktuellePerson->Nachfolger;
    AktuelleKlausur = nullptr;
    KlausurPuffer = KlausurMit("X");
    KlausurEinfuegen();
    KlausurPuffer = KlausurMit("Y");
    KlausurEinfuegen();
    ZumAnfang();
    ZurErstenKlausur();

    NaechstePerson();
    EXPECT_EQ(PersonPuffer.Matrikelnummer, 2);
    EXPECT_EQ(KlausurPuffer.Fachname.str(), "X");
    EXPECT_EQ(AktuelleKlausur, AktuellePerson->Klausuren);
    NaechstePerson();
    EXPECT_EQ(PersonPuffer.Matrikelnummer, 3);
    EXPECT_EQ(AktuelleKlausur, nullptr);
    EXPECT_TRUE(KlausurPuffer.Fachname.leer());
    VorherigePerson();
    EXPECT_EQ(KlausurPuffer.Fachname.str(), "X");
    EXPECT_TRUE(InvariantenHalten());
}

TEST_F(PersonenlisteTest, Nachbarn) {
    struct Fall {
        Nummern liste;
        std::size_t cursor;
        bool vorgaenger, nachfolger;
    };
    // Empty list, a single node, and each position in a list of three.
    const std::vector<Fall> faelle = {
        {{}, 0, false, false},      {{1}, 0, false, false},      {{1, 2, 3}, 0, false, true},
        {{1, 2, 3}, 1, true, true}, {{1, 2, 3}, 2, true, false},
    };
    for (const auto& f : faelle) {
        ListeInReihenfolge(f.liste);
        if (!f.liste.empty()) {
            AktuellePerson = PersonenknotenVomAnfang()[f.cursor];
        }
        const TNachbarn n = PersonNachbarn();
        EXPECT_EQ(n.Vorgaenger, f.vorgaenger) << f.liste.size() << "@" << f.cursor;
        EXPECT_EQ(n.Nachfolger, f.nachfolger) << f.liste.size() << "@" << f.cursor;
        ListeLeeren();
    }
}

TEST_F(PersonenlisteTest, LoeschenAnJederPosition) {
    struct Fall {
        Nummern liste;
        std::size_t cursor;
        Nummern rest;
        std::int32_t neuAktuell; // -1: none
    };
    // After a deletion the successor becomes current, or the predecessor if the last node was
    // deleted, or none if it was the only node.
    const std::vector<Fall> faelle = {
        {{1, 2, 3}, 0, {2, 3}, 2},
        {{1, 2, 3}, 1, {1, 3}, 3},
        {{1, 2, 3}, 2, {1, 2}, 2},
        {{1}, 0, {}, -1},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.cursor);
        ListeAufbauen(f.liste, 3);
        AktuellePerson = PersonenknotenVomAnfang()[f.cursor];
        ZurErstenKlausur();
        PersonPuffer = PersonMit(77, "Puffer");
        const auto entfernt = AnzahlDispose;
        PersonLoeschen();
        // AnzahlDispose rises by one per person, although three exams go with each person.
        EXPECT_EQ(AnzahlDispose, entfernt + 1);
        EXPECT_EQ(MatrikelnummernVomAnfang(), f.rest);
        if (f.neuAktuell < 0) {
            EXPECT_TRUE(ListeLeer());
        } else {
            EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, f.neuAktuell);
        }
        // The deleted person's exams are gone, so the exam cursor is null and the exam buffer's
        // name is empty. The person buffer stays untouched.
        EXPECT_EQ(AktuelleKlausur, nullptr);
        EXPECT_TRUE(KlausurPuffer.Fachname.leer());
        EXPECT_EQ(PersonPuffer.Name.str(), "Puffer");
        EXPECT_TRUE(InvariantenHalten({.KlausurcursorImAktuellen = false}));
        ListeLeeren();
    }
}

TEST_F(PersonenlisteTest, LeerenZaehltJedePersonUndLaesstPufferStehen) {
    // Clearing an empty list releases nothing and counts nothing.
    ListeLeeren();
    EXPECT_EQ(AnzahlDispose, 0);
    ListeAufbauen({4, 2, 9, 1, 7}, 2);
    AktuellePerson = PersonenknotenVomAnfang()[2];
    ZurErstenKlausur();
    PersonPuffer = PersonMit(3, "bleibt");
    ListeLeeren();
    EXPECT_TRUE(ListeLeer());
    EXPECT_EQ(AktuelleKlausur, nullptr);
    // Five persons with two exams each give 5/5: both counters count persons only.
    EXPECT_EQ(AnzahlNew, 5);
    EXPECT_EQ(AnzahlDispose, 5);
    EXPECT_EQ(PersonPuffer.Name.str(), "bleibt");
}

TEST_F(PersonenlisteTest, ZumAnfangAendertNurDenCursor) {
    // On an empty list ZumAnfang does nothing.
    ZumAnfang();
    EXPECT_TRUE(ListeLeer());
    ListeAufbauen({3, 1, 2}, 1);
    TKlausurKnoten* klausur = AktuelleKlausur;
    PersonPuffer = PersonMit(9, "bleibt");
    ZumAnfang();
    // The list built from 3, 1, 2 starts at 1, so the head is reached wherever the cursor stood.
    // The exam cursor and the buffer stay as they were.
    EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, 1);
    EXPECT_EQ(AktuelleKlausur, klausur);
    EXPECT_EQ(PersonPuffer.Name.str(), "bleibt");
}

} // namespace
