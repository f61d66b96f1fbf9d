// A save killed at random moments: a child process saves a large collection over an existing
// pair and gets SIGKILL while it works. Afterwards each file of the pair must be complete, the
// old version or the new one byte for byte, every other file in the folder must be one of the
// save's own hidden files, and loading the pair must give the old or the new collection and
// leave the pair whole on disk.
//
// KARTEIWART_ABSTURZ_VERSUCHE sets the number of kills (default 40).

#include "SpeicherTest.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/SatzDatei.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Uhr = std::chrono::steady_clock;

class AbsturzTest : public SpeicherTest {
protected:
    // n persons with k exams each; `variante` changes every number and subject, so the two
    // collections differ in every record.
    static void Sammlung(int n, int k, int variante) {
        ListeLeeren();
        std::vector<TPersonBeschreibung> personen;
        for (int i = 0; i < n; ++i) {
            TPersonBeschreibung p{i * 3 + variante, {}};
            for (int j = 0; j < k; ++j) {
                p.klausuren.push_back("Fach" + std::to_string(variante) + "-" + std::to_string(j));
            }
            personen.push_back(p);
        }
        SammlungAufbauen(personen);
    }

    // Saves in a child process, which gets SIGKILL after `warten` unless it is done by then.
    // Returns whether it was killed. Without `warten`, waits for the save to end.
    bool SpeichernUndAbschiessen(std::optional<std::chrono::microseconds> warten) {
        const pid_t kind = ::fork();
        if (kind == 0) {
            Zieldatei = ordner.pfad("sammlung.dat");
            ::_exit(Speichern() ? 0 : 1);
        }
        if (!warten) {
            int status = 0;
            ::waitpid(kind, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(*warten);
        const bool getroffen = ::kill(kind, SIGKILL) == 0;
        int status = 0;
        ::waitpid(kind, &status, 0);
        return getroffen && WIFSIGNALED(status);
    }
};

long Umgebungszahl(const char* name, long standard) {
    const char* wert = std::getenv(name);
    return wert != nullptr ? std::strtol(wert, nullptr, 10) : standard;
}

TEST_F(AbsturzTest, JedeDateiIstVollstaendigAltOderNeu) {
    const long versuche = Umgebungszahl("KARTEIWART_ABSTURZ_VERSUCHE", 40);

    // The old pair on disk and the bytes of both versions.
    Sammlung(4000, 4, 1);
    ASSERT_TRUE(SpeichernUnter("neu-vorlage.dat"));
    const TBytes neuPersonen = DateiLesen(ordner.pfad("neu-vorlage.dat"));
    const TBytes neuKlausuren = DateiLesen(ordner.pfad("neu-vorlage.kls"));
    const auto neueSammlung = SammlungLesen();
    Sammlung(3000, 3, 2);
    const auto alteSammlung = SammlungLesen();
    ASSERT_TRUE(SpeichernUnter("sammlung.dat"));
    const TBytes altPersonen = DateiLesen(ordner.pfad("sammlung.dat"));
    const TBytes altKlausuren = DateiLesen(ordner.pfad("sammlung.kls"));
    ::unlink(ordner.pfad("neu-vorlage.dat").c_str());
    ::unlink(ordner.pfad("neu-vorlage.kls").c_str());

    // How long a whole save takes, so that the kills fall anywhere in it.
    Sammlung(4000, 4, 1);
    const auto start = Uhr::now();
    ASSERT_TRUE(SpeichernUnter("dauer.dat"));
    const auto dauer = std::chrono::duration_cast<std::chrono::microseconds>(Uhr::now() - start);
    ::unlink(ordner.pfad("dauer.dat").c_str());
    ::unlink(ordner.pfad("dauer.kls").c_str());

    std::printf("Dauer eines Speicherns im Kindprozess: %ld us\n",
                static_cast<long>(dauer.count()));
    std::mt19937 zufall(20261214);
    int getroffen = 0;
    int alt = 0;
    int neu = 0;
    int gemischt = 0;
    for (long versuch = 0; versuch < versuche; ++versuch) {
        SCOPED_TRACE(versuch);
        // Put the old pair back, so that every kill interrupts a save over the old version.
        DateiSchreiben(ordner.pfad("sammlung.dat"), altPersonen);
        DateiSchreiben(ordner.pfad("sammlung.kls"), altKlausuren);
        const auto warten = std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, 2 * dauer.count())(zufall));
        getroffen += SpeichernUndAbschiessen(warten) ? 1 : 0;

        const TBytes personen = DateiLesen(ordner.pfad("sammlung.dat"));
        const TBytes klausuren = DateiLesen(ordner.pfad("sammlung.kls"));
        const bool personenAlt = personen == altPersonen;
        const bool klausurenAlt = klausuren == altKlausuren;
        ASSERT_TRUE(personenAlt || personen == neuPersonen) << "Personendatei unvollständig";
        ASSERT_TRUE(klausurenAlt || klausuren == neuKlausuren) << "Klausurdatei unvollständig";
        // Nothing else in the folder but the save's own hidden files, which no load takes.
        for (const auto& name : ordner.eintraege()) {
            if (name != "sammlung.dat" && name != "sammlung.kls") {
                ASSERT_EQ(name.front(), '.') << name;
            }
        }
        // A kill between the two renames leaves the new exam file beside the old person file;
        // the save's journal lets the next load complete it.
        const bool gemischtAufDerPlatte = personenAlt != klausurenAlt;
        gemischt += gemischtAufDerPlatte ? 1 : 0;
        ASSERT_TRUE(LadenVon("sammlung.dat"));
        const bool nachherAlt = DateiLesen(ordner.pfad("sammlung.dat")) == altPersonen;
        EXPECT_EQ(DateiLesen(ordner.pfad("sammlung.dat")), nachherAlt ? altPersonen : neuPersonen);
        EXPECT_EQ(DateiLesen(ordner.pfad("sammlung.kls")),
                  nachherAlt ? altKlausuren : neuKlausuren);
        EXPECT_EQ(SammlungLesen(), nachherAlt ? alteSammlung : neueSammlung);
        EXPECT_TRUE(!gemischtAufDerPlatte || !nachherAlt) << "halb eingesetzt, nicht vollendet";
        EXPECT_FALSE(plattform::DateiVorhanden(ordner.pfad(".sammlung.dat.ersatz")));
        EXPECT_TRUE(InvariantenHalten({.KlausurcursorImAktuellen = false}));
        (nachherAlt ? alt : neu) += 1;
        // The next child saves the new collection again, not the one just loaded.
        Sammlung(4000, 4, 1);
        // Clear away what the killed saves left, as a user's next save would not.
        for (const auto& name : ordner.eintraege()) {
            if (name.front() == '.') {
                ::unlink(ordner.pfad(name).c_str());
            }
        }
    }
    RecordProperty("versuche", std::to_string(versuche));
    RecordProperty("getroffen", std::to_string(getroffen));
    RecordProperty("gemischt", std::to_string(gemischt));
    std::printf("Versuche %ld, davon während des Speicherns abgeschossen %d; geladen alt %d, "
                "neu %d; davon auf der Platte halb eingesetzt und beim Laden vollendet %d\n",
                versuche, getroffen, alt, neu, gemischt);
    EXPECT_GT(getroffen, 0) << "kein Versuch traf ein laufendes Speichern";
}

// The save ends as if killed at each of its operations in turn, over an old pair and as the
// very first save of the pair. Whatever it left, each file is complete, and the next load
// gives the old or the new collection (or, before the first save, finds nothing) and leaves
// the pair whole; after a stop between the two renames, the new one.
TEST_F(AbsturzTest, AbbruchAnJederStelleDesSpeicherns) {
    Sammlung(5, 2, 1);
    const auto neueSammlung = SammlungLesen();
    ASSERT_TRUE(SpeichernUnter("vorlage.dat"));
    const TBytes neuPersonen = DateiLesen(ordner.pfad("vorlage.dat"));
    const TBytes neuKlausuren = DateiLesen(ordner.pfad("vorlage.kls"));
    Sammlung(4, 1, 2);
    const auto alteSammlung = SammlungLesen();
    ASSERT_TRUE(SpeichernUnter("vorlage.dat"));
    const TBytes altPersonen = DateiLesen(ordner.pfad("vorlage.dat"));
    const TBytes altKlausuren = DateiLesen(ordner.pfad("vorlage.kls"));
    ::unlink(ordner.pfad("vorlage.dat").c_str());
    ::unlink(ordner.pfad("vorlage.kls").c_str());

    for (const bool altesPaar : {true, false}) {
        SCOPED_TRACE(altesPaar ? "über ein altes Paar" : "erstes Speichern");
        const auto vorbereiten = [&] {
            for (const auto& name : ordner.eintraege()) {
                ::unlink(ordner.pfad(name).c_str());
            }
            if (altesPaar) {
                DateiSchreiben(ordner.pfad("kurs.dat"), altPersonen);
                DateiSchreiben(ordner.pfad("kurs.kls"), altKlausuren);
            }
            Sammlung(5, 2, 1);
        };
        vorbereiten();
        plattform::EAFehlerEinspeisen(0);
        ASSERT_TRUE(SpeichernUnter("kurs.dat"));
        const std::vector<std::string> arten = plattform::EAOperationen();
        plattform::EAEinspeisungBeenden();
        ASSERT_NE(std::count(arten.begin(), arten.end(), "umbenennen"), 0);

        int halbEingesetzt = 0;
        for (std::size_t k = 1; k <= arten.size(); ++k) {
            SCOPED_TRACE("Abbruch vor Operation " + std::to_string(k) + " (" + arten[k - 1] + ")");
            vorbereiten();
            const pid_t kind = ::fork();
            if (kind == 0) {
                plattform::EAAbbruchEinspeisen(static_cast<std::int64_t>(k));
                Zieldatei = ordner.pfad("kurs.dat");
                ::_exit(Speichern() ? 0 : 1);
            }
            int status = 0;
            ::waitpid(kind, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == plattform::EAAbbruchStatus);

            const bool personenDa = plattform::DateiVorhanden(ordner.pfad("kurs.dat"));
            const bool klausurenDa = plattform::DateiVorhanden(ordner.pfad("kurs.kls"));
            const TBytes personen = personenDa ? DateiLesen(ordner.pfad("kurs.dat")) : TBytes{};
            const TBytes klausuren = klausurenDa ? DateiLesen(ordner.pfad("kurs.kls")) : TBytes{};
            ASSERT_TRUE(personen == neuPersonen ||
                        (altesPaar ? personen == altPersonen : !personenDa));
            ASSERT_TRUE(klausuren == neuKlausuren ||
                        (altesPaar ? klausuren == altKlausuren : !klausurenDa));
            const bool halb = (personen == neuPersonen) != (klausuren == neuKlausuren);
            halbEingesetzt += halb ? 1 : 0;
            for (const auto& name : ordner.eintraege()) {
                if (name != "kurs.dat" && name != "kurs.kls") {
                    ASSERT_EQ(name.front(), '.') << name;
                }
            }

            const bool geladen = LadenVon("kurs.dat");
            const bool nachherNeu = plattform::DateiVorhanden(ordner.pfad("kurs.dat")) &&
                                    DateiLesen(ordner.pfad("kurs.dat")) == neuPersonen;
            if (!geladen) {
                // Only before the first save's files were in place: there is nothing to load.
                EXPECT_FALSE(altesPaar);
                EXPECT_FALSE(halb);
                EXPECT_FALSE(plattform::DateiVorhanden(ordner.pfad("kurs.dat")));
                continue;
            }
            EXPECT_EQ(SammlungLesen(), nachherNeu ? neueSammlung : alteSammlung);
            EXPECT_EQ(DateiLesen(ordner.pfad("kurs.kls")),
                      nachherNeu ? neuKlausuren : altKlausuren);
            EXPECT_TRUE(!halb || nachherNeu);
            EXPECT_FALSE(plattform::DateiVorhanden(ordner.pfad(".kurs.dat.ersatz")));

            // And a save over what is there now goes through and leaves only the pair and,
            // from the stopped save, hidden files of its own.
            Sammlung(4, 1, 2);
            ASSERT_TRUE(SpeichernUnter("kurs.dat"));
            EXPECT_EQ(DateiLesen(ordner.pfad("kurs.dat")), altPersonen);
            EXPECT_EQ(DateiLesen(ordner.pfad("kurs.kls")), altKlausuren);
        }
        // Some stop fell between the two renames.
        EXPECT_GT(halbEingesetzt, 0);
    }
}

} // namespace
