// The order in which a save reaches the disk, read from the calls a real save makes to the
// system (recorded by the LD_PRELOAD library Aufrufprotokoll): the window's save of a pair, the
// table program's import and its exports. Each new file is written and synced before it is
// renamed onto its target; with several targets, the journal is written, synced, put in place
// and its folder synced before the first target is replaced; the folder is synced after the
// renames; the journal goes last. Loading and checking a pair change nothing.

#include "Testordner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct TAufruf {
    std::string art; // open, write, fsync, close, rename, link, unlink
    long fd;
    long ergebnis;
    long flags;
    std::string a; // the path, or the old name
    std::string b; // the new name
};

std::vector<TAufruf> ProtokollLesen(const std::string& name) {
    std::vector<TAufruf> aufrufe;
    std::ifstream datei(name);
    std::string zeile;
    while (std::getline(datei, zeile)) {
        std::istringstream felder(zeile);
        TAufruf a;
        std::string fd, ergebnis, flags;
        std::getline(felder, a.art, '\t');
        std::getline(felder, fd, '\t');
        std::getline(felder, ergebnis, '\t');
        std::getline(felder, flags, '\t');
        std::getline(felder, a.a, '\t');
        std::getline(felder, a.b, '\t');
        a.fd = std::stol(fd);
        a.ergebnis = std::stol(ergebnis);
        a.flags = std::stol(flags);
        aufrufe.push_back(a);
    }
    return aufrufe;
}

// Runs `programm` with `argumente` in `ordner`, its calls recorded into `protokoll`.
int Aufzeichnen(const std::string& ordner, const std::string& protokoll,
                std::vector<std::string> argumente) {
    std::vector<std::string> umgebung;
    for (char** e = environ; *e != nullptr; ++e) {
        umgebung.emplace_back(*e);
    }
    umgebung.push_back(std::string("LD_PRELOAD=") + KARTEIWART_AUFRUFPROTOKOLL);
    umgebung.push_back("KARTEIWART_AUFRUFPROTOKOLL=" + protokoll);
    // The sanitizers' runtime wants to come first; the recorder comes before it here.
    umgebung.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    std::vector<char*> env;
    for (auto& e : umgebung) {
        env.push_back(e.data());
    }
    env.push_back(nullptr);
    std::vector<char*> argv;
    for (auto& a : argumente) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&aktionen, ordner.c_str());
    pid_t kind = 0;
    const int gestartet = posix_spawn(&kind, argv[0], &aktionen, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&aktionen);
    if (gestartet != 0) {
        return -1;
    }
    int status = 0;
    ::waitpid(kind, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Ordner(const std::string& pfad) {
    return fs::path(pfad).parent_path().string();
}

class TPruefung {
public:
    explicit TPruefung(std::vector<TAufruf> aufrufe)
        : a_(std::move(aufrufe)) {}

    // Where `ziel` got its new content: a rename onto it (or, where a rename cannot refuse
    // to replace, a second name); the last such call.
    std::optional<std::size_t> Einsetzen(const std::string& ziel) const {
        std::optional<std::size_t> stelle;
        for (std::size_t i = 0; i < a_.size(); ++i) {
            if ((a_[i].art == "rename" || a_[i].art == "link") && a_[i].ergebnis == 0 &&
                a_[i].b == ziel) {
                stelle = i;
            }
        }
        return stelle;
    }

    // The file renamed at `stelle` was created, written, synced after its last write and
    // (unless `offenBleiben`) closed, all before that rename. Returns the descriptor.
    long VollstaendigVorDemUmbenennen(std::size_t stelle, bool offenBleiben = false) const {
        const std::string& neu = a_[stelle].a;
        SCOPED_TRACE(neu);
        std::optional<std::size_t> angelegt;
        for (std::size_t i = 0; i < stelle; ++i) {
            if (a_[i].art == "open" && a_[i].ergebnis >= 0 && a_[i].a == neu &&
                (a_[i].flags & O_CREAT) != 0) {
                angelegt = i;
            }
        }
        EXPECT_TRUE(angelegt) << "nicht angelegt";
        if (!angelegt) {
            return -1;
        }
        const long fd = a_[*angelegt].ergebnis;
        std::optional<std::size_t> geschrieben, synchronisiert, geschlossen;
        for (std::size_t i = *angelegt + 1; i < stelle && !geschlossen; ++i) {
            if (a_[i].fd != fd) {
                continue;
            }
            if (a_[i].art == "write" && a_[i].ergebnis > 0) {
                geschrieben = i;
            } else if (a_[i].art == "fsync" && a_[i].ergebnis == 0) {
                synchronisiert = i;
            } else if (a_[i].art == "close") {
                geschlossen = i;
            }
        }
        EXPECT_TRUE(geschrieben) << "nichts geschrieben";
        EXPECT_EQ(geschlossen.has_value(), !offenBleiben)
            << (offenBleiben ? "vor dem Umbenennen geschlossen"
                             : "vor dem Umbenennen nicht geschlossen");
        EXPECT_TRUE(geschrieben && synchronisiert && *synchronisiert > *geschrieben)
            << "nach dem letzten Schreiben nicht synchronisiert";
        return fd;
    }

    // The first close of `fd` after `von`.
    std::optional<std::size_t> Geschlossen(long fd, std::size_t von) const {
        for (std::size_t i = von + 1; i < a_.size(); ++i) {
            if (a_[i].art == "close" && a_[i].fd == fd) {
                return i;
            }
        }
        return std::nullopt;
    }

    // The folder `ordner` was synced between `von` and `bis`, on a descriptor opened for it.
    bool OrdnerSynchronisiert(const std::string& ordner, std::size_t von, std::size_t bis) const {
        for (std::size_t i = von + 1; i < bis && i < a_.size(); ++i) {
            if (a_[i].art != "fsync" || a_[i].ergebnis != 0) {
                continue;
            }
            for (std::size_t j = i; j-- > 0;) {
                if (a_[j].art == "open" && a_[j].ergebnis == a_[i].fd) {
                    if (a_[j].a == ordner && (a_[j].flags & O_DIRECTORY) != 0) {
                        return true;
                    }
                    break;
                }
            }
        }
        return false;
    }

    // The last call that renames, links or removes a name.
    std::size_t LetzteNamensaenderung() const {
        std::size_t letzte = 0;
        for (std::size_t i = 0; i < a_.size(); ++i) {
            if (a_[i].art == "rename" || a_[i].art == "link" || a_[i].art == "unlink") {
                letzte = i;
            }
        }
        return letzte;
    }

    // Nothing written to a file (only to standard output and error), no name changed.
    void NichtsGeaendert() const {
        for (const TAufruf& a : a_) {
            EXPECT_NE(a.art, "rename") << a.a << " -> " << a.b;
            EXPECT_NE(a.art, "link") << a.a << " -> " << a.b;
            EXPECT_NE(a.art, "unlink") << a.a;
            if (a.art == "write") {
                EXPECT_TRUE(a.fd == 1 || a.fd == 2) << "geschrieben auf " << a.fd;
            }
            if (a.art == "open") {
                EXPECT_EQ(a.flags & (O_CREAT | O_TRUNC), 0) << a.a;
            }
        }
    }

    std::size_t Anzahl() const { return a_.size(); }

private:
    std::vector<TAufruf> a_;
};

// Checks the order for a replacement of `ziele` (the journal lies beside the last).
void ReihenfolgePruefen(const std::vector<TAufruf>& aufrufe,
                        const std::vector<std::string>& ziele) {
    const TPruefung p(aufrufe);
    ASSERT_GT(p.Anzahl(), 0u) << "nichts aufgezeichnet";
    std::size_t erstes = aufrufe.size();
    std::size_t letztes = 0;
    for (const std::string& ziel : ziele) {
        SCOPED_TRACE(ziel);
        const auto stelle = p.Einsetzen(ziel);
        ASSERT_TRUE(stelle) << "nicht eingesetzt";
        p.VollstaendigVorDemUmbenennen(*stelle);
        erstes = std::min(erstes, *stelle);
        letztes = std::max(letztes, *stelle);
    }
    for (const std::string& ziel : ziele) {
        EXPECT_TRUE(p.OrdnerSynchronisiert(Ordner(ziel), letztes, aufrufe.size()))
            << Ordner(ziel) << " nach dem Umbenennen nicht synchronisiert";
    }
    if (ziele.size() < 2) {
        return;
    }
    const fs::path letztesZiel(ziele.back());
    const std::string protokoll =
        (letztesZiel.parent_path() / ("." + letztesZiel.filename().string() + ".ersatz")).string();
    SCOPED_TRACE(protokoll);
    const auto eingesetzt = p.Einsetzen(protokoll);
    ASSERT_TRUE(eingesetzt) << "kein Protokoll";
    EXPECT_LT(*eingesetzt, erstes) << "Protokoll erst nach dem ersten Ziel eingesetzt";
    // Held open (and locked) while the save runs, so that readers see it is not stopped.
    const long protokollFd = p.VollstaendigVorDemUmbenennen(*eingesetzt, true);
    EXPECT_TRUE(p.OrdnerSynchronisiert(Ordner(protokoll), *eingesetzt, erstes))
        << "Ordner des Protokolls vor dem ersten Ziel nicht synchronisiert";
    // Removed last, after the folder sync that follows the renames.
    const std::size_t zuletzt = p.LetzteNamensaenderung();
    EXPECT_EQ(aufrufe[zuletzt].art, "unlink");
    EXPECT_EQ(aufrufe[zuletzt].a, protokoll) << "nicht zuletzt entfernt";
    EXPECT_EQ(aufrufe[zuletzt].ergebnis, 0);
    const auto geschlossen = p.Geschlossen(protokollFd, *eingesetzt);
    EXPECT_TRUE(geschlossen && *geschlossen > zuletzt) << "Protokoll vor dem Entfernen geschlossen";
    for (const std::string& ziel : ziele) {
        EXPECT_TRUE(p.OrdnerSynchronisiert(Ordner(ziel), letztes, zuletzt))
            << "Protokoll entfernt, bevor der Ordner nach dem Umbenennen synchronisiert war";
    }
}

class Reihenfolge : public ::testing::Test {
protected:
    void SetUp() override {
        pfad = fs::canonical(ordner.pfad()).string() + "/";
        std::ofstream(pfad + "p.csv") << "Matrikelnummer;Name\n1;Eins\n2;Zwei\n";
        std::ofstream(pfad + "k.csv") << "Matrikelnummer;Fach;Datum;Punkte\n2;Recht;1.2.2003;5\n";
    }

    // Runs the call with its calls recorded; its exit code must be 0.
    std::vector<TAufruf> Aufzeichnen(const std::vector<std::string>& argumente) {
        const std::string protokoll = protokolle.pfad("p" + std::to_string(++laeufe));
        EXPECT_EQ(::Aufzeichnen(pfad, protokoll, argumente), 0);
        return ProtokollLesen(protokoll);
    }

    TTestordner ordner;
    TTestordner protokolle; // apart, so that the folder holds only what the programs write
    std::string pfad;
    int laeufe = 0;
};

TEST_F(Reihenfolge, SpeichernImportUndExportErreichenDiePlatteInDieserOrdnung) {
    const std::string probe = KARTEIWART_SPEICHERPROBE;
    const std::string tabelle = KARTEIWART_TABELLE;
    struct TFall {
        const char* was;
        std::vector<std::string> aufruf;
        std::vector<std::string> ziele; // the last is the one the journal lies beside
    };
    const TFall faelle[] = {
        {"erstes Speichern", {probe, "speichern", "kurs.dat", "1"}, {"kurs.kls", "kurs.dat"}},
        {"Speichern über das Paar",
         {probe, "speichern", "kurs.dat", "2"},
         {"kurs.kls", "kurs.dat"}},
        {"Import", {tabelle, "import", "p.csv", "k.csv", "-o", "neu.dat"}, {"neu.kls", "neu.dat"}},
        {"Import über das Paar",
         {tabelle, "import", "p.csv", "k.csv", "-o", "kurs.dat", "--ueberschreiben"},
         {"kurs.kls", "kurs.dat"}},
        {"Export als CSV",
         {tabelle, "export", "kurs.dat", "-o", "aus.csv"},
         {"aus-personen.csv", "aus-klausuren.csv"}},
        {"Export über CSV",
         {tabelle, "export", "kurs.dat", "-o", "aus.csv", "--ueberschreiben"},
         {"aus-personen.csv", "aus-klausuren.csv"}},
        {"Export als Arbeitsmappe",
         {tabelle, "export", "kurs.dat", "-o", "aus.xlsx"},
         {"aus.xlsx"}},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        std::vector<std::string> ziele;
        for (const std::string& z : fall.ziele) {
            ziele.push_back(pfad + z);
        }
        ReihenfolgePruefen(Aufzeichnen(fall.aufruf), ziele);
    }

    // Loading and checking a pair write nothing and change no name.
    for (const std::vector<std::string>& lesen :
         {std::vector<std::string>{probe, "laden", "kurs.dat"},
          std::vector<std::string>{tabelle, "pruefen", "kurs.dat"}}) {
        SCOPED_TRACE(lesen[1]);
        const auto aufrufe = Aufzeichnen(lesen);
        ASSERT_GT(aufrufe.size(), 0u);
        TPruefung(aufrufe).NichtsGeaendert();
    }
}

} // namespace
