// A save killed at random moments: a child process saves a large collection over an existing
// pair and gets SIGKILL while it works. Afterwards each file of the pair must be complete, the
// old version or the new one byte for byte, every other file in the folder must be one of the
// save's own hidden files, and loading the pair must give the old or the new collection.
//
// KARTEIWART_ABSTURZ_VERSUCHE sets the number of kills (default 40).

#include "SpeicherTest.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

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
        if (personenAlt != klausurenAlt) {
            ++gemischt;
            continue;
        }
        (personenAlt ? alt : neu) += 1;
        ASSERT_TRUE(LadenVon("sammlung.dat"));
        EXPECT_EQ(SammlungLesen(), personenAlt ? alteSammlung : neueSammlung);
        EXPECT_TRUE(InvariantenHalten({.KlausurcursorImAktuellen = false}));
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
    std::printf("Versuche %ld, davon während des Speicherns abgeschossen %d; danach alt %d, "
                "neu %d, gemischt %d\n",
                versuche, getroffen, alt, neu, gemischt);
    EXPECT_EQ(gemischt, 0) << "ein Paar aus alter und neuer Datei";
    EXPECT_GT(getroffen, 0) << "kein Versuch traf ein laufendes Speichern";
}

} // namespace
