// The fast list algorithms against the literal ones on many seeded random lists: the same
// order, the same current node, the same exam chains, the same counters, nodes never copied.

#include "Arbeitszustand.h"
#include "Invarianten.h"
#include "Literal.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// A list described by value: the persons in link order, the cursor position.
struct TListenbild {
    // One person: number, name and how many exams its chain gets.
    struct TEintrag {
        std::int32_t nummer;
        std::string name;
        int klausuren;
    };
    std::vector<TEintrag> personen;
    // Index into personen; Aufbauen uses it unchecked, so it must be smaller than the list's size
    // when the list is non-empty.
    std::size_t cursor = 0;
    int klausurcursor = 0; // index into the current person's chain, if it has exams
};

// What an operation left behind, in labels that do not depend on where nodes live.
struct TErgebnis {
    // Each entry reads label:name:number[subjects], every subject followed by a blank.
    std::vector<std::string> reihenfolge; // person labels from the head, with their chains
    std::string aktuellePerson;
    std::string aktuelleKlausur;
    // neu and entfernt are counter changes made by the operation alone.
    std::int32_t neu = 0;
    std::int32_t entfernt = 0;
    std::vector<std::string> meldungen;

    // Equality compares every field, so fast and literal runs must agree in order, cursors,
    // counters and messages.
    bool operator==(const TErgebnis&) const = default;
};

// Identifies a person by its Vorname, so results compare across runs whatever the node addresses.
std::string Etikett(const TPersonKnoten* k) {
    return k->Daten.Vorname.str();
}

// Builds a doubly linked person list from the description, each person with a singly chained list
// of exams. AnzahlNew is raised once per person node, not per exam node.
void Aufbauen(const TListenbild& bild) {
    TPersonKnoten* vorher = nullptr;
    std::vector<TPersonKnoten*> knoten;
    for (std::size_t i = 0; i < bild.personen.size(); ++i) {
        const auto& e = bild.personen[i];
        ++AnzahlNew;
        auto* k = new TPersonKnoten{PersonMit(e.nummer, e.name, "#" + std::to_string(i)), nullptr,
                                    nullptr, vorher};
        if (vorher != nullptr) {
            vorher->Nachfolger = k;
        }
        TKlausurKnoten* kv = nullptr;
        for (int j = 0; j < e.klausuren; ++j) {
            auto* kl = new TKlausurKnoten{
                KlausurMit("#" + std::to_string(i) + "." + std::to_string(j)), nullptr, kv};
            (kv != nullptr ? kv->Nachfolger : k->Klausuren) = kl;
            kv = kl;
        }
        knoten.push_back(k);
        vorher = k;
    }
    // An empty description leaves no current person.
    AktuellePerson = knoten.empty() ? nullptr : knoten[bild.cursor];
    ZurErstenKlausur();
    // Steps forward at most klausurcursor times but stops at the chain's last exam, so
    // klausurcursor 2 on a one-exam chain stays on that exam.
    for (int j = 0; j < bild.klausurcursor && AktuelleKlausur != nullptr &&
                    AktuelleKlausur->Nachfolger != nullptr;
         ++j) {
        AktuelleKlausur = AktuelleKlausur->Nachfolger;
    }
}

// Reads the list back into labels; the counters are taken relative to the values passed in, so
// nodes made while building do not count.
TErgebnis Erfassen(std::int32_t neuVorher, std::int32_t entferntVorher,
                   const Meldungsrekorder& rekorder) {
    TErgebnis e;
    for (const TPersonKnoten* k : PersonenknotenVomAnfang()) {
        std::string zeile = Etikett(k) + ":" + k->Daten.Name.str() + ":" +
                            std::to_string(k->Daten.Matrikelnummer) + "[";
        for (const TKlausurKnoten* kl : KlausurknotenVon(k)) {
            zeile += kl->Daten.Fachname.str() + " ";
        }
        e.reihenfolge.push_back(zeile + "]");
    }
    e.aktuellePerson = AktuellePerson != nullptr ? Etikett(AktuellePerson) : "-";
    e.aktuelleKlausur = AktuelleKlausur != nullptr ? AktuelleKlausur->Daten.Fachname.str() : "-";
    e.neu = AnzahlNew - neuVorher;
    e.entfernt = AnzahlDispose - entferntVorher;
    e.meldungen = rekorder.meldungen();
    return e;
}

// Builds the described list, snapshots its nodes, runs the operation, records the result, checks
// the invariants and empties the list. The fast and the literal variant therefore each start from
// the same state.
template <class Operation>
TErgebnis Ausfuehren(const TListenbild& bild, Operation operation, bool knotenPruefen) {
    // Insertion leaves the exam cursor to its caller; sorting keeps it with its person.
    const TInvariantenPruefung pruefung{.KlausurcursorImAktuellen = knotenPruefen};
    Meldungsrekorder rekorder;
    Aufbauen(bild);
    // Read after Aufbauen, so only the operation's own creations and disposals are counted.
    const std::int32_t neu = AnzahlNew;
    const std::int32_t entfernt = AnzahlDispose;
    // Nodes are relinked, never copied: every node keeps its record and its chain.
    std::map<const TPersonKnoten*, std::pair<std::string, const TKlausurKnoten*>> vorher;
    for (const TPersonKnoten* k : PersonenknotenVomAnfang()) {
        vorher[k] = {Etikett(k), k->Klausuren};
    }
    operation();
    TErgebnis ergebnis = Erfassen(neu, entfernt, rekorder);
    EXPECT_TRUE(InvariantenHalten(pruefung));
    // Used only for sorting: insertion adds a node, so the set of nodes changes there by design.
    if (knotenPruefen) {
        const auto nachher = PersonenknotenVomAnfang();
        EXPECT_EQ(nachher.size(), vorher.size());
        for (const TPersonKnoten* k : nachher) {
            const auto it = vorher.find(k);
            if (it == vorher.end()) {
                ADD_FAILURE() << "a node that was not there before";
                continue;
            }
            EXPECT_EQ(it->second.first, Etikett(k));
            EXPECT_EQ(it->second.second, k->Klausuren);
        }
    }
    // Runs after Erfassen, so nodes disposed by clearing never enter entfernt.
    ListeLeeren();
    return ergebnis;
}

class DifferenzTest : public ArbeitszustandTest {
protected:
    // A fixed seed makes every run draw the same lists.
    std::mt19937 zufall{20261214};

    // Both bounds are inclusive.
    int Zahl(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); }

    // Includes the empty name and single-letter names, so prefixes and empty keys are compared
    // too.
    std::string ZufallsName() {
        // Names with equal keys (case, ß/ss, Ü/U), umlauts, lower-case accented letters.
        static const std::vector<std::string> namen = {"M\xFCller",
                                                       "Mueller",
                                                       "Muller",
                                                       "M\xDCLLER",
                                                       "MULLER",
                                                       "Myers",
                                                       "Gro\xDFmann",
                                                       "Grossmann",
                                                       "GROSSMANN",
                                                       "de Vries",
                                                       "De Vries",
                                                       "DE VRIES",
                                                       "\xC4rger",
                                                       "Arger",
                                                       "\xE9mile",
                                                       "\xC9mile",
                                                       "Lang",
                                                       "Lange",
                                                       "",
                                                       "Zander",
                                                       "zander",
                                                       "\xDF",
                                                       "SS",
                                                       "s",
                                                       "\xD8stergaard",
                                                       "\xC5"
                                                       "berg",
                                                       "Abel",
                                                       "abel",
                                                       "Stra\xDF"
                                                       "e",
                                                       "STRASSE"};
        return namen[static_cast<std::size_t>(Zahl(0, static_cast<int>(namen.size()) - 1))];
    }

    TListenbild ZufallsListe(int maxLaenge, int nummernBereich) {
        TListenbild bild;
        // At least one person, so the drawn cursor below is always a valid index. Numbers from -2
        // up make negatives and, with a small range, duplicates.
        const int n = Zahl(1, maxLaenge);
        for (int i = 0; i < n; ++i) {
            bild.personen.push_back({Zahl(-2, nummernBereich), ZufallsName(), Zahl(0, 3)});
        }
        bild.cursor = static_cast<std::size_t>(Zahl(0, n - 1));
        // Chains have 0 to 3 exams; Aufbauen clamps a cursor that overshoots.
        bild.klausurcursor = Zahl(0, 2);
        return bild;
    }

    // A list that is in order, or in order but for one or two persons out of place.
    TListenbild FastGeordnet(int maxLaenge, int nummernBereich, bool nachName, int stoerungen) {
        TListenbild bild = ZufallsListe(maxLaenge, nummernBereich);
        auto& p = bild.personen;
        if (nachName) {
            std::stable_sort(p.begin(), p.end(), [](const auto& a, const auto& b) {
                return NamenVergleichen(a.name, b.name) < 0;
            });
        } else {
            std::stable_sort(p.begin(), p.end(),
                             [](const auto& a, const auto& b) { return a.nummer < b.nummer; });
        }
        // Each disturbance moves one person from von to nach; when both are equal nothing moves,
        // so stoerungen is only an upper bound. The cursor index is kept, so it lands on whichever
        // person now stands there.
        for (int s = 0; s < stoerungen && p.size() > 1; ++s) {
            const auto von = static_cast<std::size_t>(Zahl(0, static_cast<int>(p.size()) - 1));
            const auto nach = static_cast<std::size_t>(Zahl(0, static_cast<int>(p.size()) - 1));
            auto e = p[von];
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(von));
            p.insert(p.begin() + static_cast<std::ptrdiff_t>(nach), e);
        }
        return bild;
    }
};

TEST_F(DifferenzTest, NamenVergleichenWieDieGebautenSchluessel) {
    for (int i = 0; i < 20000; ++i) {
        std::string a = ZufallsName();
        std::string b = ZufallsName();
        // Random suffixes make common prefixes of every length.
        for (int j = Zahl(0, 3); j > 0; --j) {
            a += static_cast<char>(Zahl(0, 255));
        }
        for (int j = Zahl(0, 3); j > 0; --j) {
            b += static_cast<char>(Zahl(0, 255));
        }
        const int erwartet = Normalisieren(a).compare(Normalisieren(b));
        const int ist = NamenVergleichen(a, b);
        // Only the sign of the comparison must agree with comparing the Normalisieren keys.
        ASSERT_EQ(ist < 0, erwartet < 0) << a << " / " << b;
        ASSERT_EQ(ist == 0, erwartet == 0) << a << " / " << b;
    }
}

TEST_F(DifferenzTest, EinordnenWieBeimGangVomKopf) {
    for (int runde = 0; runde < 3000; ++runde) {
        // Ordered lists (built by insertion) and lists in any order (after in-place changes
        // or a sort by name).
        TListenbild bild = runde % 3 == 0   ? FastGeordnet(30, 12, false, 0)
                           : runde % 3 == 1 ? FastGeordnet(30, 12, true, Zahl(0, 2))
                                            : ZufallsListe(30, 12);
        // New numbers from -3 to 14 fall below, inside and above the lists' range of -2 to 12,
        // including equal numbers.
        const TPerson neu = PersonMit(Zahl(-3, 14), ZufallsName(), "neu");
        SCOPED_TRACE(runde);
        const TErgebnis schnell = Ausfuehren(
            bild, [&] { PersonEinordnen(neu); }, false);
        const TErgebnis literal = Ausfuehren(
            bild, [&] { LiteralPersonEinordnen(neu); }, false);
        ASSERT_EQ(schnell, literal);
    }
}

TEST_F(DifferenzTest, EinordnenInDieLeereListe) {
    const TErgebnis schnell = Ausfuehren(
        {}, [] { PersonEinordnen(PersonMit(5, "a", "neu")); }, false);
    const TErgebnis literal = Ausfuehren(
        {}, [] { LiteralPersonEinordnen(PersonMit(5, "a", "neu")); }, false);
    EXPECT_EQ(schnell, literal);
    // Exactly one node created on an empty list.
    EXPECT_EQ(schnell.neu, 1);
}

TEST_F(DifferenzTest, SortierenWieDieBlasensortierung) {
    for (int runde = 0; runde < 3000; ++runde) {
        const bool nachName = runde % 2 == 1;
        // art cycles every two rounds, so both sort modes see every kind of list; every eighth
        // round draws numbers from a wide range, where duplicates become rare.
        const int art = (runde / 2) % 4;
        // Random order; in order; one out of place; two out of place.
        TListenbild bild = art == 0 ? ZufallsListe(40, runde % 8 == 0 ? 1000000 : 15)
                                    : FastGeordnet(40, 15, nachName, art - 1);
        SCOPED_TRACE(std::to_string(runde) + (nachName ? " Name" : " Nummer"));
        const std::uint8_t modus = nachName ? SortierungName : SortierungMatrikelnummer;
        const TErgebnis schnell = Ausfuehren(
            bild, [&] { Sortieren(modus); }, true);
        const TErgebnis literal = Ausfuehren(
            bild, [&] { LiteralSortieren(modus); }, true);
        ASSERT_EQ(schnell, literal);
    }
}

TEST_F(DifferenzTest, SortierenEinerLeerenListe) {
    const TErgebnis schnell = Ausfuehren(
        {}, [] { Sortieren(SortierungName); }, true);
    const TErgebnis literal = Ausfuehren(
        {}, [] { LiteralSortieren(SortierungName); }, true);
    EXPECT_EQ(schnell, literal);
    // Both variants answer an empty list with exactly this one message.
    EXPECT_EQ(schnell.meldungen, std::vector<std::string>{"War nicht viel zu tun!"});
}

TEST_F(DifferenzTest, EinfuegenUndNachNamenSortierenWieImFenster) {
    // The commit path of a new person with "Name" chosen, many times on one growing list.
    for (int runde = 0; runde < 20; ++runde) {
        // The list grows by 15 persons in each round, each insertion followed at once by a full
        // sort by name.
        TListenbild bild = FastGeordnet(60, 30, true, 0);
        std::vector<TPerson> neue;
        for (int i = 0; i < 15; ++i) {
            neue.push_back(PersonMit(Zahl(0, 30), ZufallsName(), "neu" + std::to_string(i)));
        }
        const TErgebnis schnell = Ausfuehren(
            bild,
            [&] {
                for (const auto& p : neue) {
                    PersonEinordnen(p);
                    Sortieren(SortierungName);
                }
            },
            false);
        const TErgebnis literal = Ausfuehren(
            bild,
            [&] {
                for (const auto& p : neue) {
                    LiteralPersonEinordnen(p);
                    LiteralSortieren(SortierungName);
                }
            },
            false);
        ASSERT_EQ(schnell, literal) << runde;
    }
}

} // namespace
