// Failures at every position of a save and of a load, injected through the test seam of the
// record files, and a save onto a file system that is really full.

#include "Datentypen.h"
#include "Kindprozess.h"
#include "SpeicherTest.h"
#include "Speicherabbild.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/SatzDatei.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TNamen = std::vector<std::string>;

// Adds a collection caught mid-edit and a dry run that records which operations a save or load
// performs, so tests can then fail each of them in turn.
class SpeicherFehlerTest : public SpeicherTest {
protected:
    // A small collection with the cursors inside it and a buffer in use, as while working.
    void SammlungInArbeit() {
        // Three persons, one of them without exams, so a save writes persons with and without exam
        // chains.
        SammlungAufbauen({{1001, {"A1", "A2"}}, {2002, {}}, {3003, {"C1", "C2", "C3"}}});
        ZumAnfang();
        NaechstePerson();
        NaechstePerson();
        NaechsteKlausur();
        // A filled exam buffer is part of the memory picture, so a failed save or load that
        // touched it would show.
        KlausurPuffer = KlausurMit("in Arbeit");
    }

    // The kinds of operation a fault-free save or load performs, in order.
    template <typename F> TNamen Trockenlauf(F&& f) {
        // Limit 0 records without failing. The call must succeed for the list to be the full
        // sequence that the tests later index by k.
        plattform::EAFehlerEinspeisen(0);
        EXPECT_TRUE(f());
        const TNamen arten = plattform::EAOperationen();
        plattform::EAEinspeisungBeenden();
        return arten;
    }
};

// k counts from 1 like the seam, hence arten[k - 1]: k = 3 names the third recorded operation.
std::string Stelle(std::size_t k, const TNamen& arten, bool dauerhaft) {
    return "Operation " + std::to_string(k) + " (" + arten[k - 1] + ")" +
           (dauerhaft ? " und alle danach" : " einmal");
}

// An earlier save leaves an old pair. For every position k, failing once or from then on, the old
// pair is restored and the new save is attempted. Afterwards folder, files, messages and memory
// are checked.
TEST_F(SpeicherFehlerTest, SpeichernUeberEinAltesPaarVerliertAnKeinerStelleEtwas) {
    SammlungAufbauen({{7, {"Alt"}}});
    ASSERT_TRUE(SpeichernUnter("kurs.dat"));
    ListeLeeren();
    const TBytes altPersonen = DateiLesen(ordner.pfad("kurs.dat"));
    const TBytes altKlausuren = DateiLesen(ordner.pfad("kurs.kls"));

    SammlungInArbeit();
    const TNamen arten = Trockenlauf([&] { return SpeichernUnter("kurs.dat"); });
    const TBytes neuPersonen = DateiLesen(ordner.pfad("kurs.dat"));
    const TBytes neuKlausuren = DateiLesen(ordner.pfad("kurs.kls"));
    // The new pair must differ from the old, or a failed save that kept the old pair could not be
    // told from a successful one.
    ASSERT_NE(neuPersonen, altPersonen);
    ASSERT_NE(neuKlausuren, altKlausuren);
    // Confirms the dry run covered each of these kinds of step, so the loop below injects a fault
    // into every one of them.
    for (const char* art :
         {"pruefen", "anlegen", "rechte", "schreiben", "leeren", "synchronisieren", "schliessen",
          "verknuepfen", "umbenennen", "ordner-synchronisieren"}) {
        EXPECT_NE(std::find(arten.begin(), arten.end(), art), arten.end()) << art;
    }

    // Taken once, because a save, successful or not, must not change memory at all.
    const TSpeicherabbild vorher = Speicherabbild();
    for (const bool dauerhaft : {false, true}) {
        for (std::size_t k = 1; k <= arten.size(); ++k) {
            SCOPED_TRACE(Stelle(k, arten, dauerhaft));
            // Restored on every pass, since the once-failing verknuepfen case does write the new
            // pair.
            DateiSchreiben(ordner.pfad("kurs.dat"), altPersonen);
            DateiSchreiben(ordner.pfad("kurs.kls"), altKlausuren);
            plattform::EAFehlerEinspeisen(static_cast<std::int64_t>(k), dauerhaft);
            const bool gespeichert = SpeichernUnter("kurs.dat");
            plattform::EAEinspeisungBeenden();

            // Where a second link to the old file fails once, the old file is moved aside
            // instead and the save goes through.
            const bool erwartet = !dauerhaft && arten[k - 1] == "verknuepfen";
            EXPECT_EQ(gespeichert, erwartet);
            EXPECT_EQ(rekorder.meldungen(),
                      erwartet ? TNamen{} : TNamen{"Speichern fehlgeschlagen!"});
            EXPECT_EQ(DateiLesen(ordner.pfad("kurs.dat")), erwartet ? neuPersonen : altPersonen);
            EXPECT_EQ(DateiLesen(ordner.pfad("kurs.kls")), erwartet ? neuKlausuren : altKlausuren);
            // Exactly the two files remain, with no temporary or moved-aside file left, whichever
            // step failed.
            EXPECT_EQ(ordner.eintraege(), (TNamen{"kurs.dat", "kurs.kls"}));
            EXPECT_EQ(Speicherabbild(), vorher);
            // Even a failed save leaves the exam file closed.
            EXPECT_FALSE(KlausurDatei.Offen());
        }
    }
}

// Without an old pair, a save that fails at any position must leave the folder empty, not half a
// pair.
TEST_F(SpeicherFehlerTest, ErstesSpeichernHinterlaesstBeimFehlerKeineDatei) {
    SammlungInArbeit();
    // The dry run itself creates the pair, so it is removed before the loop.
    const TNamen arten = Trockenlauf([&] { return SpeichernUnter("neu.dat"); });
    ::unlink(ordner.pfad("neu.dat").c_str());
    ::unlink(ordner.pfad("neu.kls").c_str());
    ASSERT_TRUE(ordner.eintraege().empty());

    const TSpeicherabbild vorher = Speicherabbild();
    for (const bool dauerhaft : {false, true}) {
        for (std::size_t k = 1; k <= arten.size(); ++k) {
            SCOPED_TRACE(Stelle(k, arten, dauerhaft));
            plattform::EAFehlerEinspeisen(static_cast<std::int64_t>(k), dauerhaft);
            EXPECT_FALSE(SpeichernUnter("neu.dat"));
            plattform::EAEinspeisungBeenden();
            EXPECT_EQ(rekorder.meldungen(), TNamen{"Speichern fehlgeschlagen!"});
            EXPECT_EQ(ordner.eintraege(), TNamen{});
            EXPECT_EQ(Speicherabbild(), vorher);
        }
    }
}

// A load failing at any step must report the open message and leave memory byte for byte as
// before. That includes the working collection, cursors and buffers, and no descriptor may be left
// open.
TEST_F(SpeicherFehlerTest, LadenScheitertAnJederStelleOhneVerlust) {
    SammlungAufbauen({{5, {"E1", "E2"}}, {1, {}}, {3, {"C1"}}});
    ASSERT_TRUE(SpeichernUnter("kurs.dat"));
    ListeLeeren();
    // The dry run loads into the emptied list, which is emptied again before the working
    // collection is built.
    const TNamen arten = Trockenlauf([&] { return LadenVon("kurs.dat"); });
    ListeLeeren();
    SammlungInArbeit();
    const TSpeicherabbild ausgangslage = Speicherabbild();
    const int deskriptoren = OffeneDeskriptoren();

    for (const bool dauerhaft : {false, true}) {
        for (std::size_t k = 1; k <= arten.size(); ++k) {
            SCOPED_TRACE(Stelle(k, arten, dauerhaft));
            plattform::EAFehlerEinspeisen(static_cast<std::int64_t>(k), dauerhaft);
            EXPECT_FALSE(LadenVon("kurs.dat"));
            plattform::EAEinspeisungBeenden();
            EXPECT_EQ(rekorder.meldungen(), TNamen{"Öffnen der Datei ist nicht möglich!"});
            ASSERT_EQ(Speicherabbild(), ausgangslage);
            EXPECT_FALSE(KlausurDatei.Offen());
            EXPECT_EQ(OffeneDeskriptoren(), deskriptoren);
        }
    }
    EXPECT_TRUE(LadenVon("kurs.dat")) << "ohne Fehler lädt dasselbe Paar";
}

// Joins with commas and none before the first: {"a","b"} gives "a,b", and an empty list gives an
// empty text.
std::string Verbunden(const TNamen& namen) {
    std::string text;
    for (const auto& n : namen) {
        text += (text.empty() ? "" : ",") + n;
    }
    return text;
}

TEST_F(SpeicherFehlerTest, VollesDateisystemVerliertNichts) {
    const std::string berg = ordner.pfad("tmpfs");
    ASSERT_EQ(::mkdir(berg.c_str(), 0755), 0);
    // A 512 KiB tmpfs of its own is filled until writes fail. Saving a larger collection then must
    // fail without touching the old pair or memory and without leftovers. Once room is freed, the
    // same save and a load must succeed.
    const auto ergebnis = MitEigenemTmpfs(berg, 512 * 1024, [&] {
        const auto eintraege = [&] {
            TNamen namen;
            for (const auto& n : std::filesystem::directory_iterator(berg)) {
                namen.push_back(n.path().filename().string());
            }
            std::sort(namen.begin(), namen.end());
            return Verbunden(namen);
        };
        std::string bericht;
        SammlungAufbauen({{7, {"Alt"}}});
        Zieldatei = berg + "/kurs.dat";
        // The old pair is saved while there is room, so the full file system later meets an
        // existing pair.
        if (!Speichern()) {
            return std::string("der alte Stand ließ sich nicht speichern");
        }
        const TBytes altPersonen = DateiLesen(berg + "/kurs.dat");
        const TBytes altKlausuren = DateiLesen(berg + "/kurs.kls");
        ListeLeeren();

        // Fill the file system to the last byte.
        const int fuellung = ::open((berg + "/fuellung").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::vector<char> block(4096, 'f');
        int letzterFehler = 0;
        // Writes 4096-byte blocks until one fails. The error kept there is expected to be ENOSPC,
        // showing the file system is full.
        for (;;) {
            if (::write(fuellung, block.data(), block.size()) < 0) {
                letzterFehler = errno;
                break;
            }
        }
        ::close(fuellung);
        bericht += letzterFehler == ENOSPC ? "voll" : "nicht voll";

        // A collection of about 100 KB.
        for (std::int32_t n = 1; n <= 300; ++n) {
            // Each call adds one person with five exams to the list, 300 in all.
            SammlungAufbauen({{n, {"F1", "F2", "F3", "F4", "F5"}}});
        }
        ZumAnfang();
        NaechstePerson();
        ZurErstenKlausur();
        const TSpeicherabbild vorher = Speicherabbild();
        rekorder.leeren();
        const bool gespeichert = Speichern();
        bericht += std::string(gespeichert ? " | gespeichert | " : " | nicht gespeichert | ") +
                   Verbunden(rekorder.meldungen()) + " | " +
                   (DateiLesen(berg + "/kurs.dat") == altPersonen &&
                            DateiLesen(berg + "/kurs.kls") == altKlausuren
                        ? "altes Paar unverändert"
                        : "altes Paar verändert") +
                   " | " + eintraege() + " | " +
                   (Speicherabbild() == vorher ? "Speicher unverändert" : "Speicher verändert");

        // With room again, the same save goes through and loads back.
        ::unlink((berg + "/fuellung").c_str());
        rekorder.leeren();
        const bool danach = Speichern();
        ListeLeeren();
        // Loads the very pair just written.
        Quelldatei = Zieldatei;
        const bool geladen = Laden();
        bericht += std::string(" | danach ") + (danach ? "gespeichert" : "nicht gespeichert") +
                   (geladen ? " und geladen: " : " und nicht geladen: ") +
                   std::to_string(SammlungLesen().size());
        ListeLeeren();
        return bericht;
    });
    if (ergebnis.uebersprungen) {
        GTEST_SKIP() << ergebnis.bericht;
    }
    EXPECT_EQ(ergebnis.bericht,
              "voll | nicht gespeichert | Speichern fehlgeschlagen! | altes Paar unverändert | "
              "fuellung,kurs.dat,kurs.kls | Speicher unverändert | danach gespeichert und "
              "geladen: 300");
}

} // namespace
