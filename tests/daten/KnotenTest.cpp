// Where the list operations' nodes live: a deleted node's place goes to the next node of its
// type, a node deleted twice ends the program, and AddressSanitizer sees the nodes in their
// blocks as it sees heap blocks.

#include "Arbeitszustand.h"
#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Knotenspeicher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

class KnotenWiederverwendungTest : public ArbeitszustandTest {
protected:
    void SetUp() override {
        ArbeitszustandTest::SetUp();
        if (plattform::TKnotenspeicher::Quarantaene > 0) {
            GTEST_SKIP() << "released nodes wait in quarantine";
        }
    }
};

struct TStelle {
    const char* name;
    std::vector<std::int32_t> nummern;
    std::size_t index; // in list order
};

const std::vector<TStelle> Stellen = {
    {"erste", {10, 20, 30}, 0},
    {"mittlere", {10, 20, 30}, 1},
    {"letzte", {10, 20, 30}, 2},
    {"einzige", {10}, 0},
};

std::set<const void*> Adressen(const std::vector<TKlausurKnoten*>& knoten) {
    return {knoten.begin(), knoten.end()};
}

TEST_F(KnotenWiederverwendungTest, GeloeschtePersonUndIhreKlausurenGebenIhrenPlatzWeiter) {
    for (const auto& s : Stellen) {
        SCOPED_TRACE(s.name);
        ListeAufbauen(s.nummern, 3);
        AktuellePerson = PersonenknotenVomAnfang()[s.index];
        ZurErstenKlausur();
        const void* person = AktuellePerson;
        const auto klausuren = Adressen(KlausurknotenVon(AktuellePerson));
        PersonLoeschen();

        // The next person and its exams take exactly the places just released.
        PersonEinordnen(PersonMit(25, "Neu"));
        EXPECT_EQ(static_cast<const void*>(AktuellePerson), person);
        EXPECT_EQ(AktuellePerson->Daten.Name.str(), "Neu");
        AktuelleKlausur = nullptr;
        for (int k = 1; k <= 3; ++k) {
            KlausurPuffer = KlausurMit("Neu-" + std::to_string(k));
            KlausurEinfuegen();
        }
        EXPECT_EQ(Adressen(KlausurknotenVon(AktuellePerson)), klausuren);
        ZurErstenKlausur();
        EXPECT_TRUE(InvariantenHalten({.Nummernfolge = true}));
        // Every other person kept its own exams.
        for (const TPersonKnoten* p : PersonenknotenVomAnfang()) {
            const auto chain = KlausurknotenVon(p);
            ASSERT_EQ(chain.size(), 3u);
            const std::string vorn =
                p == AktuellePerson ? std::string("Neu") : std::to_string(p->Daten.Matrikelnummer);
            EXPECT_EQ(chain.front()->Daten.Fachname.str(), vorn + "-1");
        }
        AktuelleKlausur = nullptr;
        ListeLeeren();
    }
}

TEST_F(KnotenWiederverwendungTest, GeloeschteKlausurGibtIhrenPlatzWeiter) {
    // Exam positions in a chain of three, and the only exam of a chain.
    struct TKlausurstelle {
        const char* name;
        int klausuren;
        int index;
    };
    for (const auto& s : {TKlausurstelle{"erste", 3, 0}, TKlausurstelle{"mittlere", 3, 1},
                          TKlausurstelle{"letzte", 3, 2}, TKlausurstelle{"einzige", 1, 0}}) {
        SCOPED_TRACE(s.name);
        ListeAufbauen({10, 20}, s.klausuren);
        AktuelleKlausur = KlausurknotenVon(AktuellePerson)[static_cast<std::size_t>(s.index)];
        const void* frei = AktuelleKlausur;
        KlausurLoeschen();
        KlausurPuffer = KlausurMit("Neu");
        KlausurEinfuegen();
        EXPECT_EQ(static_cast<const void*>(AktuelleKlausur), frei);
        EXPECT_EQ(AktuelleKlausur->Daten.Fachname.str(), "Neu");
        EXPECT_EQ(KlausurknotenVon(AktuellePerson).size(), static_cast<std::size_t>(s.klausuren));
        EXPECT_TRUE(InvariantenHalten());
        AktuelleKlausur = nullptr;
        ListeLeeren();
    }
}

// A node deleted a second time: the storage ends the program before the place could go to
// two nodes at once, in every build.
using KnotenFreigabeTest = ArbeitszustandTest;

TEST_F(KnotenFreigabeTest, GeloeschtePersonNochmalFreigebenBeendetDasProgramm) {
    ListeAufbauen({10, 20, 30}, 2);
    TPersonKnoten* geloescht = AktuellePerson;
    ZurErstenKlausur();
    PersonLoeschen();
    EXPECT_DEATH(TPersonKnoten::operator delete(geloescht),
                 "kein lebender Knoten \\(schon freigegeben\\)");
    ZurErstenKlausur();
}

// What AddressSanitizer must report of the nodes in their blocks, as it would for heap blocks.
class KnotenPruefungTest : public ArbeitszustandTest {
protected:
    void SetUp() override {
        ArbeitszustandTest::SetUp();
        if (!plattform::AdressSanitizer) {
            GTEST_SKIP() << "only the sanitizer build poisons the blocks";
        }
    }
};

TEST_F(KnotenPruefungTest, GeloeschtePersonLesenWirdGemeldet) {
    ListeAufbauen({10, 20, 30}, 2);
    const TPersonKnoten* geloescht = AktuellePerson;
    ZurErstenKlausur();
    PersonLoeschen();
    ZurErstenKlausur();
    EXPECT_DEATH(
        {
            volatile std::int32_t n = geloescht->Daten.Matrikelnummer;
            (void)n;
        },
        "AddressSanitizer: use-after-poison");
}

TEST_F(KnotenPruefungTest, GeloeschteKlausurLesenWirdGemeldet) {
    ListeAufbauen({10, 20}, 3);
    AktuelleKlausur = KlausurknotenVon(AktuellePerson)[1];
    const TKlausurKnoten* geloescht = AktuelleKlausur;
    KlausurLoeschen();
    EXPECT_DEATH(
        {
            volatile std::uint8_t p = geloescht->Daten.Punkte;
            (void)p;
        },
        "AddressSanitizer: use-after-poison");
}

// A write past the end of a node, into the node that follows it in the block: the redzone
// between them catches it, for both node types.
TEST_F(KnotenPruefungTest, UeberlaufInDenNaechstenKnotenWirdGemeldet) {
    ListeAufbauen({10, 20}, 2);
    auto* person = reinterpret_cast<unsigned char*>(AktuellePerson);
    auto* klausur = reinterpret_cast<unsigned char*>(KlausurknotenVon(AktuellePerson)[0]);
    EXPECT_DEATH(std::memset(person, 0, sizeof(TPersonKnoten) + 16),
                 "AddressSanitizer: use-after-poison");
    EXPECT_DEATH(std::memset(klausur, 0, sizeof(TKlausurKnoten) + 16),
                 "AddressSanitizer: use-after-poison");
    EXPECT_DEATH(person[sizeof(TPersonKnoten)] = 1, "AddressSanitizer: use-after-poison");
}

TEST_F(KnotenPruefungTest, GeloeschtePersonNochmalFreigebenWirdGemeldet) {
    ListeAufbauen({10, 20, 30}, 2);
    TPersonKnoten* geloescht = AktuellePerson;
    ZurErstenKlausur();
    PersonLoeschen();
    EXPECT_DEATH(TPersonKnoten::operator delete(geloescht),
                 "schon freigegeben(.|\n)*AddressSanitizer: use-after-poison");
    ZurErstenKlausur();
}

} // namespace
