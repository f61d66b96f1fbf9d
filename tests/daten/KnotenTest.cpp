// Where the list operations' nodes live: a deleted node's place goes to the next node of its
// type, and under a memory checker every node is still an allocation of its own.

#include "Arbeitszustand.h"
#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Knotenspeicher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#if KARTEIWART_ADRESSPRUEFUNG
#include <sanitizer/lsan_interface.h>
#endif

namespace {

class KnotenWiederverwendungTest : public ArbeitszustandTest {
protected:
    void SetUp() override {
        ArbeitszustandTest::SetUp();
        if (Personenknotenspeicher.Einzeln()) {
            GTEST_SKIP() << "under a memory checker every node is a heap allocation of its own";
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

// A released node read through a pointer kept from before: the memory checker of the build
// must report it, as it would for any heap block.
class KnotenPruefungTest : public ArbeitszustandTest {
protected:
    void SetUp() override {
        ArbeitszustandTest::SetUp();
        if (!plattform::AdressSanitizer) {
            GTEST_SKIP() << "only the sanitizer build reports a use after release";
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
        "heap-use-after-free");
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
        "heap-use-after-free");
}

#if KARTEIWART_ADRESSPRUEFUNG
// Builds a person with exams that nothing points to any more.
__attribute__((noinline)) void PersonVerlieren() {
    PersonEinordnen(PersonMit(77, "Verloren"));
    AktuelleKlausur = nullptr;
    KlausurPuffer = KlausurMit("Verloren");
    KlausurEinfuegen();
    AktuellePerson = nullptr;
    AktuelleKlausur = nullptr;
}

TEST_F(KnotenPruefungTest, VerlorenePersonWirdGemeldet) {
    EXPECT_EXIT(
        {
            PersonVerlieren();
            std::_Exit(__lsan_do_recoverable_leak_check() != 0 ? 3 : 0);
        },
        ::testing::ExitedWithCode(3), "Direct leak of 232 byte\\(s\\) in 1 object");
}
#endif

} // namespace
