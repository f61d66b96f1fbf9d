// Loading and the node storage: a large collection replaced by a small one gives its memory
// back, and the counters and the storage account for every node through any mix of entering,
// deleting, loading, failed loading and clearing.

#include "Datentypen.h"
#include "Datentypen_Dateibild.h"
#include "Invarianten.h"
#include "SpeicherTest.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Knotenspeicher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::size_t Blockgroesse = plattform::TKnotenspeicher::Blockgroesse;

class LadenKnotenTest : public SpeicherTest {};

// Writes a pair of `personen` persons (numbers from 1 up) with `klausuren` exams each; the
// exam file may end early, inside the group of the person with index `abbruch`.
void PaarSchreiben(const std::string& name, int personen, int klausuren, int abbruch = -1) {
    TBytes p;
    TBytes k;
    const auto anhaengen = [](TBytes& ziel, const auto& bild) {
        ziel.insert(ziel.end(), bild.begin(), bild.end());
    };
    for (int i = 0; i < personen; ++i) {
        anhaengen(p, PersonBild(PersonMit(i + 1, "Person" + std::to_string(i + 1))));
        for (int j = 0; j < klausuren; ++j) {
            if (i == abbruch && j == klausuren / 2) {
                break;
            }
            anhaengen(k, KlausurBild(KlausurMit("Fach" + std::to_string(j))));
        }
        if (i == abbruch) {
            break;
        }
        anhaengen(k, Endesatz());
    }
    DateiSchreiben(name, p);
    DateiSchreiben(KlsDateiname(name), k);
}

std::uintptr_t BlockVon(const void* k) {
    return reinterpret_cast<std::uintptr_t>(k) & ~(Blockgroesse - 1);
}

// The blocks that hold the list's persons, and those that hold their exams.
std::set<std::uintptr_t> PersonenBloecke() {
    std::set<std::uintptr_t> bloecke;
    for (const TPersonKnoten* p : PersonenknotenVomAnfang()) {
        bloecke.insert(BlockVon(p));
    }
    return bloecke;
}
std::set<std::uintptr_t> KlausurBloecke() {
    std::set<std::uintptr_t> bloecke;
    for (const TPersonKnoten* p : PersonenknotenVomAnfang()) {
        for (const TKlausurKnoten* k : KlausurknotenVon(p)) {
            bloecke.insert(BlockVon(k));
        }
    }
    return bloecke;
}

std::size_t NochAbgebildet(const std::set<std::uintptr_t>& bloecke) {
    std::vector<unsigned char> seiten(Blockgroesse / static_cast<std::size_t>(::getpagesize()));
    std::size_t n = 0;
    for (const std::uintptr_t b : bloecke) {
        if (::mincore(reinterpret_cast<void*>(b), Blockgroesse, seiten.data()) == 0) {
            ++n;
        } else {
            EXPECT_EQ(errno, ENOMEM);
        }
    }
    return n;
}

TEST_F(LadenKnotenTest, KleineSammlungNachGrosserBehaeltDerenSpeicherNicht) {
    // Several blocks of persons and of exams.
    const int gross = 3 * static_cast<int>(Personenknotenspeicher.KnotenJeBlock()) + 100;
    PaarSchreiben(ordner.pfad("gross.dat"), gross, 5);
    ASSERT_TRUE(LadenVon("gross.dat"));
    const auto personenBloecke = PersonenBloecke();
    const auto klausurBloecke = KlausurBloecke();
    ASSERT_GE(personenBloecke.size(), 4u);
    ASSERT_GE(klausurBloecke.size(), 4u);

    // Gaps all over the large collection, as editing leaves them.
    const auto knoten = PersonenknotenVomAnfang();
    for (std::size_t i = 0; i < knoten.size(); i += 499) {
        AktuellePerson = knoten[i];
        ZurErstenKlausur();
        PersonLoeschen();
    }
    ZurErstenKlausur();

    PaarSchreiben(ordner.pfad("klein.dat"), 20, 3);
    ASSERT_TRUE(LadenVon("klein.dat"));
    std::vector<TPersonBeschreibung> erwartet;
    for (int i = 1; i <= 20; ++i) {
        erwartet.push_back({i, {"Fach0", "Fach1", "Fach2"}});
    }
    EXPECT_EQ(SammlungLesen(), erwartet);

    // Of the large collection's blocks, one of each kind may stay in reserve.
    EXPECT_LE(NochAbgebildet(personenBloecke), 1u);
    EXPECT_LE(NochAbgebildet(klausurBloecke), 1u);
    // The small collection's own block and that reserve.
    EXPECT_LE(Personenknotenspeicher.Bloecke(), 2u);
    EXPECT_LE(Klausurknotenspeicher.Bloecke(), 2u);
}

// A load whose files hold more persons or more exams than a block takes the first block of
// that kind whole at once; a small one takes the first 64 KiB of it. Each load runs in a child
// process of a test process that holds no block, so that none left in reserve comes first.
TEST_F(LadenKnotenTest, GrosseDateienNehmenDenErstenBlockGanz) {
    const auto personenJeBlock = static_cast<int>(Personenknotenspeicher.KnotenJeBlock());
    const auto klausurenJeBlock = static_cast<int>(Klausurknotenspeicher.KnotenJeBlock());
    const struct {
        int personen;
        int klausuren;
        bool personenGanz;
        bool klausurenGanz;
    } faelle[] = {{20, 3, false, false},
                  {personenJeBlock + 1, 0, true, false},
                  {100, klausurenJeBlock / 100 + 1, false, true}};
    const auto ganz = [](const void* knoten) {
        const auto seite = static_cast<std::size_t>(::getpagesize());
        std::vector<unsigned char> seiten(Blockgroesse / seite);
        if (::mincore(reinterpret_cast<void*>(BlockVon(knoten)), Blockgroesse, seiten.data()) !=
            0) {
            return false;
        }
        return std::all_of(seiten.begin(), seiten.end(),
                           [](unsigned char s) { return (s & 1) != 0; });
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.personen) + " x " + std::to_string(fall.klausuren));
        const std::string name = "paar" + std::to_string(fall.personen) + ".dat";
        PaarSchreiben(ordner.pfad(name), fall.personen, fall.klausuren);
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            if (Personenknotenspeicher.Bloecke() != 0 || Klausurknotenspeicher.Bloecke() != 0) {
                ::_exit(101);
            }
            if (!LadenVon(name)) {
                ::_exit(100);
            }
            const TPersonKnoten* erste = PersonenknotenVomAnfang().front();
            const bool klausurenGanz = erste->Klausuren != nullptr && ganz(erste->Klausuren);
            ::_exit((ganz(erste) ? 1 : 0) | (klausurenGanz ? 2 : 0));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 101) {
            GTEST_SKIP() << "ein früherer Test hat Blöcke hinterlassen; allein ausführen";
        }
        ASSERT_NE(WEXITSTATUS(status), 100) << "nicht geladen";
        EXPECT_EQ((WEXITSTATUS(status) & 1) != 0, fall.personenGanz);
        EXPECT_EQ((WEXITSTATUS(status) & 2) != 0, fall.klausurenGanz);
    }
}

// Random sequences of what the program does to its lists, against a plain count of the
// nodes that each step creates and releases.
TEST_F(LadenKnotenTest, ZaehlerStimmenNachGemischtenFolgen) {
    PaarSchreiben(ordner.pfad("kaputt.dat"), 5, 4, 2); // the exam file ends in the third group
    const std::size_t personenVorher = Personenknotenspeicher.Lebend();
    const std::size_t klausurenVorher = Klausurknotenspeicher.Lebend();
    std::mt19937 z(17);
    std::int32_t neu = 0;
    std::int32_t entfernt = 0;
    std::size_t personen = 0;
    std::size_t klausuren = 0;
    std::size_t gespeichertPersonen = 0;
    std::size_t gespeichertKlausuren = 0;
    bool gespeichert = false;
    const auto klausurenDerAktuellen = [] {
        return AktuellePerson == nullptr ? 0 : KlausurknotenVon(AktuellePerson).size();
    };

    for (int schritt = 0; schritt < 400; ++schritt) {
        const unsigned art = z() % 100;
        std::string was;
        if (art < 30) {
            was = "Person einfuegen";
            PersonEinordnen(PersonMit(static_cast<std::int32_t>(z() % 50)));
            ZurErstenKlausur();
            ++neu;
            ++personen;
        } else if (art < 55 && !ListeLeer()) {
            was = "Klausur einfuegen";
            KlausurPuffer = KlausurMit("Fach" + std::to_string(schritt));
            KlausurEinfuegen();
            ++klausuren;
        } else if (art < 65 && !KeineKlausur()) {
            was = "Klausur loeschen";
            KlausurLoeschen();
            --klausuren;
        } else if (art < 75 && !ListeLeer()) {
            was = "Person loeschen";
            klausuren -= klausurenDerAktuellen();
            PersonLoeschen();
            ZurErstenKlausur();
            ++entfernt;
            --personen;
        } else if (art < 80 && !ListeLeer()) {
            was = "Sortieren";
            Sortieren(z() % 2 == 0 ? SortierungName : SortierungMatrikelnummer);
        } else if (art < 85 && !ListeLeer()) {
            was = "Speichern";
            ASSERT_TRUE(SpeichernUnter("a.dat"));
            gespeichert = true;
            gespeichertPersonen = personen;
            gespeichertKlausuren = klausuren;
        } else if (art < 90 && gespeichert) {
            was = "Laden";
            ASSERT_TRUE(LadenVon("a.dat"));
            ZurErstenKlausur();
            neu += static_cast<std::int32_t>(gespeichertPersonen);
            entfernt += static_cast<std::int32_t>(personen);
            personen = gespeichertPersonen;
            klausuren = gespeichertKlausuren;
        } else if (art < 94) {
            // Three persons read, the third with half its exams, then all released again.
            was = "Laden scheitert";
            ASSERT_FALSE(LadenVon("kaputt.dat"));
            neu += 3;
            entfernt += 3;
        } else if (art < 97) {
            was = "Laden einer fehlenden Datei";
            ASSERT_FALSE(LadenVon("fehlt.dat"));
        } else {
            was = "Liste leeren";
            AktuelleKlausur = nullptr;
            ListeLeeren();
            entfernt += static_cast<std::int32_t>(personen);
            personen = 0;
            klausuren = 0;
        }
        if (was.empty()) {
            continue;
        }
        SCOPED_TRACE("Schritt " + std::to_string(schritt) + ": " + was);
        ASSERT_TRUE(InvariantenHalten());
        ASSERT_EQ(AnzahlNew, neu);
        ASSERT_EQ(AnzahlDispose, entfernt);
        ASSERT_EQ(PersonenknotenVomAnfang().size(), personen);
        ASSERT_EQ(Personenknotenspeicher.Lebend() - personenVorher, personen);
        ASSERT_EQ(Klausurknotenspeicher.Lebend() - klausurenVorher, klausuren);
    }
}

} // namespace
