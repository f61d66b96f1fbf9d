/*
 * Tests sorting and swapping in the person list, and the Normalisieren function that turns a name
 * into its sort key. Each fixture test builds persons, calls Sortieren with SortierungName,
 * SortierungMatrikelnummer or another number, and reads the order back by walking the nodes from
 * the head. It then checks the names or numbers, the person and exam cursors, and the shared
 * invariants. Several tests keep node pointers taken before the sort and compare them afterwards,
 * so a person's node, its exam chain and the cursors must stay together through a sort.
 */
#include "Arbeitszustand.h"
#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Namen = std::vector<std::string>;

// Fixture on top of ArbeitszustandTest, which provides rekorder and the list helpers used here; it
// only adds a way to build persons from a list of names.
class SortierenTest : public ArbeitszustandTest {
protected:
    // Persons 1, 2, 3, ... with the given names, in this order.
    void PersonenMitNamen(const Namen& namen) {
        // n is local, so every call numbers its persons from 1 again; NachNameReihenfolgen relies
        // on that after each ListeLeeren.
        std::int32_t n = 0;
        for (const auto& name : namen) {
            PersonEinordnen(PersonMit(++n, name));
        }
    }
};

// Names of all persons in list order from the head; tests compare whole vectors, so both order and
// count are checked.
Namen NamenVomAnfang() {
    Namen namen;
    for (const TPersonKnoten* k : PersonenknotenVomAnfang()) {
        namen.push_back(k->Daten.Name.str());
    }
    return namen;
}

// Table test: ASCII letters become capitals, while other ASCII characters, spaces and an embedded
// zero byte pass through. Some single high bytes map to one or two ASCII capitals and the rest
// stay as they are. One input byte can grow to two, so a key may be longer than its name: the
// three-byte input in the a/b case gives the four-byte ASSB.
TEST(Normalisieren, Ersetzungstabelle) {
    struct Fall {
        std::string eingabe, schluessel;
    };
    const std::vector<Fall> faelle = {
        {"", ""},
        {"M\xFCller", "M\xFCLLER"}, // lower-case ü stays
        {"M\xDCLLER", "MULLER"},
        {"Gro\xDFmann", "GROSSMANN"},
        {"\xC4rger", "ARGER"},
        {"\xDF", "SS"},
        {"\xDF\xDF", "SSSS"},
        {"a\xDF"
         "b",
         "ASSB"},
        {"\xC0\xC1\xC2\xC4", "AAAA"},
        {"\xC8\xC9\xCA", "EEE"},
        {"\xCC\xCD\xCE", "III"},
        {"\xD2\xD3\xD4\xD6", "OOOO"},
        {"\xD9\xDA\xDB\xDC", "UUUU"},
        // Not in the table: kept as they are.
        {"\xC3\xC5\xC6\xC7\xCB\xCF\xD1\xD5\xD8\xDD", "\xC3\xC5\xC6\xC7\xCB\xCF\xD1\xD5\xD8\xDD"},
        {"\xE4\xF6\xFC\xE9\xE0", "\xE4\xF6\xFC\xE9\xE0"},
        {"de Vries", "DE VRIES"},
        {"O'Neil-Smith 2", "O'NEIL-SMITH 2"},
        {"az{}`@", "AZ{}`@"},
        {std::string("a\0b", 3), std::string("A\0B", 3)},
    };
    // Streaming the input into the failure message identifies the failing row, since table rows
    // have no names of their own.
    for (const auto& f : faelle) {
        EXPECT_EQ(Normalisieren(f.eingabe), f.schluessel) << f.eingabe;
    }
}

// Each call on an empty list adds its own message, so two sorts record two identical lines, and
// the list stays empty.
TEST_F(SortierenTest, LeereListeMeldetNurEtwas) {
    Sortieren(SortierungMatrikelnummer);
    Sortieren(SortierungName);
    EXPECT_EQ(rekorder.meldungen(),
              (std::vector<std::string>{"War nicht viel zu tun!", "War nicht viel zu tun!"}));
    EXPECT_TRUE(ListeLeer());
}

// Unlike the empty list, a single person is sorted without any message, and the cursor stays on
// that one node.
TEST_F(SortierenTest, EinePersonOhneMeldung) {
    PersonenMitNamen({"Solo"});
    TPersonKnoten* einzig = AktuellePerson;
    Sortieren(SortierungName);
    EXPECT_TRUE(rekorder.meldungen().empty());
    EXPECT_EQ(AktuellePerson, einzig);
}

TEST_F(SortierenTest, NachNummerBehaeltDenAktuellenKnoten) {
    // 9, 3, 5 in this order with the 3 current.
    PersonenMitNamen({"a", "b", "c"});
    // Numbers are set on the nodes after insertion, so the list order 9, 3, 5 does not depend on
    // where PersonEinordnen places persons.
    auto knoten = PersonenknotenVomAnfang();
    knoten[0]->Daten.Matrikelnummer = 9;
    knoten[1]->Daten.Matrikelnummer = 3;
    knoten[2]->Daten.Matrikelnummer = 5;
    // The cursor is put on the node holding 3; after the sort the same node pointer must still be
    // current.
    AktuellePerson = knoten[1];
    Sortieren(SortierungMatrikelnummer);
    EXPECT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{3, 5, 9}));
    EXPECT_EQ(AktuellePerson, knoten[1]);
    // The Nummernfolge option is requested only here, after a sort by number; the name tests call
    // the check without it.
    EXPECT_TRUE(InvariantenHalten({.Nummernfolge = true}));
}

// Worked orders: MUELLER comes before MULLER because E is less than L at the third character, and
// Lang comes before Lange because a prefix sorts first. The empty name comes before every other
// name. Mixed case sorts as if all were capitals, giving Alpha, beta, Delta, gamma, Zeta.
TEST_F(SortierenTest, NachNameReihenfolgen) {
    struct Fall {
        Namen eingabe, erwartet;
    };
    const std::vector<Fall> faelle = {
        {{"M\xFCller", "Myers"}, {"Myers", "M\xFCller"}},
        {{"Muller", "Mueller"}, {"Mueller", "Muller"}},
        {{"Lange", "Lang"}, {"Lang", "Lange"}},
        // Equal keys keep their order, in either starting order.
        {{"de Vries", "De Vries"}, {"de Vries", "De Vries"}},
        {{"De Vries", "de Vries"}, {"De Vries", "de Vries"}},
        {{"M\xDCLLER", "Muller"}, {"M\xDCLLER", "Muller"}},
        {{"Muller", "M\xDCLLER"}, {"Muller", "M\xDCLLER"}},
        {{"Grossmann", "Gro\xDFmann"}, {"Grossmann", "Gro\xDFmann"}},
        {{"Gro\xDFmann", "Grossmann"}, {"Gro\xDFmann", "Grossmann"}},
        // Lower-case accented letters sort after every capital.
        {{"\xE9mile", "Zorn", "Adam"}, {"Adam", "Zorn", "\xE9mile"}},
        {{"", "B", "A"}, {"", "A", "B"}},
        {{"Zeta", "beta", "Alpha", "gamma", "Delta"}, {"Alpha", "beta", "Delta", "gamma", "Zeta"}},
    };
    for (const auto& f : faelle) {
        // Adds the input list to every failure reported in this iteration.
        SCOPED_TRACE(::testing::PrintToString(f.eingabe));
        PersonenMitNamen(f.eingabe);
        Sortieren(SortierungName);
        EXPECT_EQ(NamenVomAnfang(), f.erwartet);
        EXPECT_TRUE(InvariantenHalten());
        // Empties the list so the next case starts with no persons and numbers from 1 again.
        ListeLeeren();
    }
}

TEST_F(SortierenTest, StabilBeiGleichenSchluesselnUndNurDerNachnameZaehlt) {
    // Same family name, different first names and numbers: the order of the list stays.
    PersonEinordnen(PersonMit(3, "Schmidt", "Zoe"));
    PersonEinordnen(PersonMit(1, "Schmidt", "Anna"));
    PersonEinordnen(PersonMit(2, "Schmidt", "Max"));
    Sortieren(SortierungName);
    EXPECT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{1, 2, 3}));

    // Equal numbers keep their order when sorting by number.
    auto knoten = PersonenknotenVomAnfang();
    // Overwriting Daten in list order gives numbers 7, 5, 5; a stable sort by number must yield
    // erste (5), zweite (5), x (7).
    knoten[0]->Daten = PersonMit(7, "x");
    knoten[1]->Daten = PersonMit(5, "erste");
    knoten[2]->Daten = PersonMit(5, "zweite");
    Sortieren(SortierungMatrikelnummer);
    EXPECT_EQ(NamenVomAnfang(), (Namen{"erste", "zweite", "x"}));
}

TEST_F(SortierenTest, KlausurenUndKnotenBleibenBeiDerPerson) {
    ListeAufbauen({1, 2, 3, 4}, 2);
    auto vorher = PersonenknotenVomAnfang();
    // With numbers 1 to 4 named Zander, Meier, Albers, Kunz, name order is persons 3, 4, 2, 1.
    const Namen namen = {"Zander", "Meier", "Albers", "Kunz"};
    for (std::size_t i = 0; i < vorher.size(); ++i) {
        vorher[i]->Daten.Name.setzen(namen[i]);
    }
    // Person cursor on Meier and exam cursor on its second exam; both must come through the sort
    // unchanged.
    AktuellePerson = vorher[1];
    ZurErstenKlausur();
    NaechsteKlausur();
    TKlausurKnoten* klausur = AktuelleKlausur;
    // The person buffer is filled so the test can see that sorting neither reads from nor writes
    // over it.
    PersonPuffer = PersonMit(99, "Puffer");

    Sortieren(SortierungName);
    EXPECT_EQ(NamenVomAnfang(), (Namen{"Albers", "Kunz", "Meier", "Zander"}));
    EXPECT_EQ(AktuellePerson, vorher[1]);
    EXPECT_EQ(AktuelleKlausur, klausur);
    EXPECT_EQ(PersonPuffer.Name.str(), "Puffer");
    // Exam names carry the person's number, so the first exam of person 3 must read 3-1 wherever
    // that person ends up.
    for (TPersonKnoten* k : PersonenknotenVomAnfang()) {
        const auto kette = KlausurknotenVon(k);
        ASSERT_EQ(kette.size(), 2u);
        EXPECT_EQ(kette[0]->Daten.Fachname.str(), std::to_string(k->Daten.Matrikelnummer) + "-1");
    }
    EXPECT_TRUE(InvariantenHalten());

    // Sorting back by number must restore 1 to 4 with the cursor still on the same node.
    Sortieren(SortierungMatrikelnummer);
    EXPECT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(AktuellePerson, vorher[1]);
    // Allocation counters after both sorts: four creations and no disposals in total.
    EXPECT_EQ(AnzahlNew, 4);
    EXPECT_EQ(AnzahlDispose, 0);
}

TEST_F(SortierenTest, JederWertGroesserAlsNullSortiertNachName) {
    PersonenMitNamen({"B", "A"});
    // A plain 200 instead of a named constant; the test expects it to behave like SortierungName.
    Sortieren(200);
    EXPECT_EQ(NamenVomAnfang(), (Namen{"A", "B"}));
}

// Tauschen swaps the current person with the one after it, and the cases vary whether other
// persons stand before and after that pair. For example, length 4 with cursor 1 swaps persons 2
// and 3, giving 1, 3, 2, 4.
TEST_F(SortierenTest, TauschenInAllenVierFaellen) {
    struct Fall {
        std::size_t laenge;
        std::size_t cursor;
        std::vector<std::int32_t> erwartet;
    };
    const std::vector<Fall> faelle = {
        {2, 0, {2, 1}},       // neither P nor T
        {4, 1, {1, 3, 2, 4}}, // both
        {3, 0, {2, 1, 3}},    // T but no P
        {3, 1, {1, 3, 2}},    // P but no T
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.laenge) + "@" + std::to_string(f.cursor));
        std::vector<std::int32_t> nummern;
        for (std::size_t i = 1; i <= f.laenge; ++i) {
            nummern.push_back(static_cast<std::int32_t>(i));
        }
        // One exam per person, so the exam cursor and the chain head can be checked after the
        // swap.
        ListeAufbauen(nummern, 1);
        TPersonKnoten* c = PersonenknotenVomAnfang()[f.cursor];
        AktuellePerson = c;
        ZurErstenKlausur();
        TKlausurKnoten* klausur = AktuelleKlausur;
        Tauschen();
        EXPECT_EQ(MatrikelnummernVomAnfang(), f.erwartet);
        // The cursor follows its node to the new position, and the node's exam chain moves with
        // it, keeping the same head.
        EXPECT_EQ(AktuellePerson, c);
        EXPECT_EQ(AktuelleKlausur, klausur);
        EXPECT_EQ(c->Klausuren, klausur);
        EXPECT_TRUE(InvariantenHalten());
        ListeLeeren();
    }
}

} // namespace
