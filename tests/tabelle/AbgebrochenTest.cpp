// What a stopped save leaves beside a pair, seen by `pruefen`, which changes nothing, and
// cleared away by the next load; and outputs that appear while the program writes its own.

#include "Arbeitszustand.h"
#include "Tabellenhilfen.h"
#include "Testordner.h"

#include "Aufruf.h"
#include "Befehle.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Dateiersatz.h"
#include "kern/SatzDatei.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string personenCsv = "Matrikelnummer;Name;Vorname\n1001;Neu;Anna\n1002;Neuer;Jörg\n";
const std::string klausurenCsv = "Matrikelnummer;Fach;Datum;Punkte\n1001;Analysis;15.03.2023;88\n";

// Every name in the folder with its bytes, its file and its time of change: a file renamed
// over, rewritten or touched differs although its bytes may not.
struct TEintrag {
    std::string bytes;
    ino_t inode;
    std::int64_t geaendertNs;
    bool operator==(const TEintrag&) const = default;
};
std::map<std::string, TEintrag> Ordnerbild(const std::string& ordner) {
    std::map<std::string, TEintrag> bild;
    for (const auto& e : fs::directory_iterator(ordner)) {
        struct stat st {};
        EXPECT_EQ(::lstat(e.path().c_str(), &st), 0);
        bild[e.path().filename().string()] = {
            Lesen(e.path().string()), st.st_ino,
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    return bild;
}

tabelle::TAufruf ImportAufruf(const TTestordner& ordner, const std::string& ziel,
                              bool ueberschreiben) {
    tabelle::TAufruf aufruf;
    aufruf.Befehl = tabelle::TBefehl::Import;
    aufruf.Dateien = {ordner.pfad("p.csv"), ordner.pfad("k.csv")};
    aufruf.Ausgabe = ordner.pfad(ziel);
    aufruf.Ueberschreiben = ueberschreiben;
    return aufruf;
}

struct TAusfuehrung {
    int rueckgabe;
    std::string aus;
    std::string fehler;
};
TAusfuehrung Ausfuehren(const tabelle::TAufruf& aufruf) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int rueckgabe = tabelle::BefehlAusfuehren(aufruf);
    std::string aus = ::testing::internal::GetCapturedStdout();
    return {rueckgabe, aus, ::testing::internal::GetCapturedStderr()};
}

// The kinds of operation of a fault-free run, in order.
std::vector<std::string> Operationen(const tabelle::TAufruf& aufruf) {
    plattform::EAFehlerEinspeisen(0);
    const TAusfuehrung lauf = Ausfuehren(aufruf);
    std::vector<std::string> arten = plattform::EAOperationen();
    plattform::EAEinspeisungBeenden();
    EXPECT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    return arten;
}

// Where the `n`-th operation whose kind begins with `art` stands, from 1.
std::int64_t Stelle(const std::vector<std::string>& arten, const std::string& art, int n) {
    for (std::size_t i = 0; i < arten.size(); ++i) {
        if (arten[i].starts_with(art) && --n == 0) {
            return static_cast<std::int64_t>(i + 1);
        }
    }
    ADD_FAILURE() << "keine Operation " << art;
    return 0;
}

// Runs the import in a child process that ends at the `stelle`-th operation, as a kill there.
void ImportAbbrechen(const tabelle::TAufruf& aufruf, std::int64_t stelle) {
    const pid_t kind = ::fork();
    if (kind == 0) {
        const int nichts = ::open("/dev/null", O_WRONLY);
        ::dup2(nichts, 1);
        ::dup2(nichts, 2);
        plattform::EAAbbruchEinspeisen(stelle);
        tabelle::BefehlAusfuehren(aufruf);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(kind, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == plattform::EAAbbruchStatus);
}

std::vector<std::string> NamenMit(const TTestordner& ordner, const std::string& endung) {
    std::vector<std::string> namen;
    for (const std::string& name : ordner.eintraege()) {
        if (name.ends_with(endung)) {
            namen.push_back(name);
        }
    }
    return namen;
}

class Abgebrochen : public ArbeitszustandTest {
protected:
    void SetUp() override {
        ArbeitszustandTest::SetUp();
        absolut = fs::canonical(ordner.pfad()).string() + "/";
        Schreiben(ordner.pfad("p.csv"), personenCsv);
        Schreiben(ordner.pfad("k.csv"), klausurenCsv);
        PaarSchreiben(ordner.pfad("kurs.dat"),
                      {{MitLeerenMasken(PersonMit(7, "Alt")), {KlausurMit("Alt")}}});
        altPersonen = Lesen(ordner.pfad("kurs.dat"));
        altKlausuren = Lesen(ordner.pfad("kurs.kls"));
    }
    void TearDown() override {
        plattform::EAEinspeisungBeenden();
        plattform::UeberbleibselalterSetzen(std::nullopt);
        ArbeitszustandTest::TearDown();
    }

    // The import over the old pair, killed before its `n`-th rename.
    void ImportVorUmbenennen(int n) {
        const auto aufruf = ImportAufruf(ordner, "kurs.dat", true);
        // The operations of the same import over a copy of the pair.
        Schreiben(ordner.pfad("probe.dat"), altPersonen);
        Schreiben(ordner.pfad("probe.kls"), altKlausuren);
        const auto arten = Operationen(ImportAufruf(ordner, "probe.dat", true));
        neuPersonen = Lesen(ordner.pfad("probe.dat"));
        neuKlausuren = Lesen(ordner.pfad("probe.kls"));
        ::unlink(ordner.pfad("probe.dat").c_str());
        ::unlink(ordner.pfad("probe.kls").c_str());
        ImportAbbrechen(aufruf, Stelle(arten, "umbenennen", n));
    }

    TTestordner ordner;
    std::string absolut; // the folder as the program names it, with a "/"
    std::string altPersonen, altKlausuren, neuPersonen, neuKlausuren;
};

// Killed at its second rename (the first puts the journal in place), the import leaves the
// journal, both new files and second names of the old ones. `pruefen` names the journal and
// what loading would do, checks the old pair under its names and changes nothing at all.
TEST_F(Abgebrochen, PruefenNenntDasProtokollUndAendertNichts) {
    ImportVorUmbenennen(2);
    ASSERT_EQ(NamenMit(ordner, ".ersatz"), std::vector<std::string>{".kurs.dat.ersatz"});
    const auto neu = NamenMit(ordner, ".neu");
    ASSERT_EQ(neu.size(), 2u);
    ASSERT_EQ(NamenMit(ordner, ".alt").size(), 2u);
    ASSERT_EQ(Lesen(ordner.pfad("kurs.dat")), altPersonen);
    ASSERT_EQ(Lesen(ordner.pfad(neu[1])), neuKlausuren); // ".kurs.kls..." after ".kurs.dat..."

    const auto vorher = Ordnerbild(ordner.pfad());
    const TLauf lauf = Aufrufen(ordner.pfad(), {"pruefen", "kurs.dat"});
    EXPECT_EQ(Ordnerbild(ordner.pfad()), vorher);
    EXPECT_EQ(lauf.rueckgabe, 1);
    EXPECT_EQ(lauf.fehler, "");
    EXPECT_EQ(lauf.aus, absolut +
                            ".kurs.dat.ersatz: das Protokoll eines Speicherns, das zwischen "
                            "dem Einsetzen seiner Dateien abbrach; beim Laden setzt das "
                            "Fenster " +
                            absolut + neu[1] + " als " + absolut + "kurs.kls und " + absolut +
                            neu[0] + " als " + absolut +
                            "kurs.dat ein, entfernt das Protokoll und die zweiten Namen der "
                            "alten Dateien; geprüft wird das Paar, wie es jetzt unter seinen "
                            "Namen steht\n"
                            "1 Befund\n");

    // The window's load does what was named, and then there is nothing left to find.
    Quelldatei = ordner.pfad("kurs.dat");
    ASSERT_TRUE(Laden());
    EXPECT_EQ(Lesen(ordner.pfad("kurs.dat")), neuPersonen);
    EXPECT_EQ(Lesen(ordner.pfad("kurs.kls")), neuKlausuren);
    EXPECT_EQ(ordner.eintraege(),
              (std::vector<std::string>{"k.csv", "kurs.dat", "kurs.kls", "p.csv"}));
    const TLauf danach = Aufrufen(ordner.pfad(), {"pruefen", "kurs.dat"});
    EXPECT_EQ(danach.rueckgabe, 0);
    EXPECT_EQ(danach.aus, "kurs.dat: nichts Auffälliges\n");
}

// An import to a new pair, killed after the exam file was put in place, and since then another
// program has put a file under the person file's name. Neither `pruefen` nor a load replaces
// it, and the load reads no half pair; once that file has another name, the load completes.
TEST_F(Abgebrochen, EineSeitherEntstandeneDateiHaeltDasEinsetzenAuf) {
    const auto aufruf = ImportAufruf(ordner, "neu.dat", false);
    const auto arten = Operationen(ImportAufruf(ordner, "probe.dat", false));
    neuPersonen = Lesen(ordner.pfad("probe.dat"));
    neuKlausuren = Lesen(ordner.pfad("probe.kls"));
    ::unlink(ordner.pfad("probe.dat").c_str());
    ::unlink(ordner.pfad("probe.kls").c_str());
    ImportAbbrechen(aufruf, Stelle(arten, "umbenennen-ohne-ersetzen", 2));
    ASSERT_EQ(Lesen(ordner.pfad("neu.kls")), neuKlausuren);
    ASSERT_FALSE(fs::exists(ordner.pfad("neu.dat")));
    Schreiben(ordner.pfad("neu.dat"), "fremd");

    const auto vorher = Ordnerbild(ordner.pfad());
    const TLauf lauf = Aufrufen(ordner.pfad(), {"pruefen", "neu.dat"});
    EXPECT_EQ(Ordnerbild(ordner.pfad()), vorher);
    EXPECT_EQ(lauf.rueckgabe, 2); // what stands under the pair's name is no pair
    EXPECT_TRUE(lauf.aus.starts_with(
        absolut +
        ".neu.dat.ersatz: das Protokoll eines Speicherns, das zwischen dem Einsetzen seiner "
        "Dateien abbrach; " +
        absolut +
        "neu.dat gab es damals nicht und ist seither entstanden, daher setzt das Fenster "
        "nichts ein und lädt das Paar nicht, bis diese Datei einen anderen Namen hat; geprüft "
        "wird das Paar, wie es jetzt unter seinen Namen steht\n"))
        << lauf.aus;

    Quelldatei = ordner.pfad("neu.dat");
    EXPECT_FALSE(Laden());
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Öffnen der Datei ist nicht möglich!"});
    EXPECT_EQ(Ordnerbild(ordner.pfad()), vorher);

    ASSERT_EQ(::rename(ordner.pfad("neu.dat").c_str(), ordner.pfad("fremd.dat").c_str()), 0);
    ASSERT_TRUE(Laden());
    EXPECT_EQ(Lesen(ordner.pfad("neu.dat")), neuPersonen);
    EXPECT_EQ(Lesen(ordner.pfad("neu.kls")), neuKlausuren);
    EXPECT_EQ(Lesen(ordner.pfad("fremd.dat")), "fremd");
    EXPECT_TRUE(NamenMit(ordner, ".ersatz").empty());
}

// Killed before its journal was in place, the import leaves its fresh files, a draft of the
// journal and second names of the old files. `pruefen` names each and changes nothing; the
// next load removes them once they are old enough not to belong to a save still at work.
TEST_F(Abgebrochen, UeberbleibselNenntPruefenUndEntferntDasLaden) {
    ImportVorUmbenennen(1);
    ASSERT_TRUE(NamenMit(ordner, ".ersatz").empty());
    const auto neu = NamenMit(ordner, ".neu");
    const auto alt = NamenMit(ordner, ".alt");
    const auto entwurf = NamenMit(ordner, ".ersatz-neu");
    ASSERT_EQ(neu.size(), 2u);
    ASSERT_EQ(alt.size(), 2u);
    ASSERT_EQ(entwurf.size(), 1u);

    const auto vorher = Ordnerbild(ordner.pfad());
    const TLauf lauf = Aufrufen(ordner.pfad(), {"pruefen", "kurs.dat"});
    EXPECT_EQ(Ordnerbild(ordner.pfad()), vorher);
    EXPECT_EQ(lauf.rueckgabe, 1);
    const std::string spaeter = "noch keine 10 Minuten unverändert (speichert ein anderes "
                                "Programm gerade?), danach entfernt sie das nächste Laden oder "
                                "Speichern des Paares\n";
    // The exam file's first; fresh files, the draft, second names.
    EXPECT_EQ(lauf.aus,
              absolut + neu[1] + ": eine neue Datei eines abgebrochenen Speicherns von kurs.kls, " +
                  "eine vollständige Kopie ihres Inhalts; " + spaeter + absolut + alt[1] +
                  ": ein zweiter Name von kurs.kls aus einem abgebrochenen Speichern; " + spaeter +
                  absolut + neu[0] +
                  ": eine neue Datei eines abgebrochenen Speicherns von kurs.dat, eine " +
                  "vollständige Kopie ihres Inhalts; " + spaeter + absolut + entwurf[0] +
                  ": der Entwurf eines Protokolls eines abgebrochenen Speicherns von kurs.dat; " +
                  spaeter + absolut + alt[0] +
                  ": ein zweiter Name von kurs.dat aus einem abgebrochenen Speichern; " + spaeter +
                  "5 Befunde\n");

    // Still young: a load leaves them.
    Quelldatei = ordner.pfad("kurs.dat");
    ASSERT_TRUE(Laden());
    EXPECT_EQ(Ordnerbild(ordner.pfad()), vorher);
    // Old enough: the next load removes them and reads the old pair, which stayed as it was.
    plattform::UeberbleibselalterSetzen(std::chrono::seconds(0));
    ASSERT_TRUE(Laden());
    EXPECT_EQ(ordner.eintraege(),
              (std::vector<std::string>{"k.csv", "kurs.dat", "kurs.kls", "p.csv"}));
    EXPECT_EQ(Lesen(ordner.pfad("kurs.dat")), altPersonen);
    EXPECT_EQ(Lesen(ordner.pfad("kurs.kls")), altKlausuren);
    ASSERT_NE(AktuellePerson, nullptr);
    EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, 7);
}

// Without --ueberschreiben, an output that appears between the check and the program's own
// rename stays as it is: the command is refused as for an output that was there before, and
// nothing of the program's is left, also not the file of the pair already put in place.
TEST_F(Abgebrochen, EineAusgabeDieDazwischenEntstehtBleibt) {
    struct TFall {
        const char* was;
        tabelle::TAufruf aufruf;
        std::vector<std::string> ausgaben; // in the order they are put in place
    };
    tabelle::TAufruf csv;
    csv.Befehl = tabelle::TBefehl::Export;
    csv.Dateien = {ordner.pfad("kurs.dat")};
    csv.Ausgabe = ordner.pfad("aus.csv");
    csv.Csv = true;
    tabelle::TAufruf xlsx = csv;
    xlsx.Ausgabe = ordner.pfad("aus.xlsx");
    xlsx.Csv = false;
    const TFall faelle[] = {
        {"Import", ImportAufruf(ordner, "neu.dat", false), {"neu.kls", "neu.dat"}},
        {"Export als CSV", csv, {"aus-personen.csv", "aus-klausuren.csv"}},
        {"Export als Arbeitsmappe", xlsx, {"aus.xlsx"}},
    };
    for (const TFall& fall : faelle) {
        const auto arten = Operationen(fall.aufruf);
        for (const std::string& a : fall.ausgaben) {
            ASSERT_TRUE(Vorhanden(ordner.pfad(a))) << a;
            ::unlink(ordner.pfad(a).c_str());
        }
        const auto ohneAusgaben = ordner.eintraege();
        for (std::size_t i = 0; i < fall.ausgaben.size(); ++i) {
            const std::string& dazwischen = fall.ausgaben[i];
            SCOPED_TRACE(std::string(fall.was) + ", " + dazwischen + " entsteht dazwischen");
            plattform::EAEingriffEinspeisen(
                Stelle(arten, "umbenennen-ohne-ersetzen", static_cast<int>(i) + 1),
                [&] { Schreiben(ordner.pfad(dazwischen), "fremd"); });
            const TAusfuehrung lauf = Ausfuehren(fall.aufruf);
            plattform::EAEinspeisungBeenden();
            EXPECT_EQ(Lesen(ordner.pfad(dazwischen)), "fremd");
            EXPECT_EQ(lauf.rueckgabe, 1);
            EXPECT_NE(
                lauf.fehler.find(dazwischen + ": gibt es schon; --ueberschreiben ersetzt es\n"),
                std::string::npos)
                << lauf.fehler;
            auto erwartet = ohneAusgaben;
            erwartet.push_back(dazwischen);
            std::sort(erwartet.begin(), erwartet.end());
            EXPECT_EQ(ordner.eintraege(), erwartet);
            ::unlink(ordner.pfad(dazwischen).c_str());
        }
    }
}

} // namespace
