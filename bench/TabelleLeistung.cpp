// Benchmark of karteiwart-tabelle: export and import against loading and saving the same pair.
// Prints one line per figure, "name ratio"; the two times and the target on standard error.
//
//   bench/tabelle_leistung [personen [ordner]]
//
// Export: a pair of `personen` persons (100,000 by default) with 10 exams each, as CSV and as a
// workbook, against loading plus saving that pair. Import: numbers are unique and of four
// digits, so a pair the import accepts holds at most 10,000 persons; the same number of persons
// is imported as pairs of 10,000 (read, checked, saved), against loading plus saving the large
// pair, and one pair of 10,000 against loading plus saving itself. The pair of 10,000 is also
// imported from its export as .xlsx and as .ods, against its import from CSV, and each of the
// three imports runs once more in a fresh process whose peak resident size is compared.
// Not a test: the figures depend on the machine. Run it on an otherwise idle machine.

#include "Ausfuhr.h"
#include "Dateien.h"
#include "Einlesen.h"
#include "Mappenimport.h"
#include "Paarlesen.h"
#include "Probesammlung.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Meldung.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace bench;

constexpr int KlausurenJePerson = 10;
constexpr int Wiederholungen = 3;
constexpr int AktuellesJahr = 2026;

void Leeren() {
    AktuelleKlausur = nullptr;
    ListeLeeren();
}

// A pair the import takes back: postcode and telephone as their fields read them, and
// numbers 0 to `nummern` - 1 in turn (repeated when there are more persons).
void TabellenpaarErzeugen(const std::string& name, int personen, int nummern, std::uint32_t saat) {
    std::mt19937 z(saat);
    Leeren();
    for (int i = 0; i < personen; ++i) {
        TPerson p = ZufallsPerson(z, 9999);
        p.Matrikelnummer = i % nummern;
        char plz[16];
        std::snprintf(plz, sizeof plz, "D  -%05u ", static_cast<unsigned>(10000 + z() % 89999));
        p.PLZ.setzen(plz);
        p.Telefonnummer.setzen("+49 (221  ) 4711              ");
        PersonEinordnen(p);
        AktuelleKlausur = nullptr;
        for (int k = 0; k < KlausurenJePerson; ++k) {
            KlausurPuffer.Fachname.setzen("Klausur " + std::to_string(k));
            KlausurPuffer.Datum = 43000 + static_cast<int>(z() % 3000);
            KlausurPuffer.Punkte = static_cast<std::uint8_t>(z() % 101);
            KlausurEinfuegen();
        }
    }
    Zieldatei = name;
    if (!Speichern()) {
        std::exit(1);
    }
    Leeren();
}

// Loading plus saving the pair, as the window does it.
double LadenUndSpeichern(const std::string& paar, const std::string& ziel) {
    const double laden = Messen(Wiederholungen, Leeren, [&] {
        Quelldatei = paar;
        if (!Laden()) {
            std::exit(1);
        }
    });
    const double speichern = Messen(
        Wiederholungen, [] {},
        [&] {
            Zieldatei = ziel;
            if (!Speichern()) {
                std::exit(1);
            }
        });
    Leeren();
    std::fprintf(stderr, "    load %.3f s, save %.3f s\n", laden, speichern);
    return laden + speichern;
}

std::vector<tabelle::TAusgabe> Export(const std::string& paar, const std::string& ziel, bool csv) {
    const auto gelesen = tabelle::PaarLesen(paar);
    if (!gelesen) {
        std::exit(1);
    }
    auto ausgaben = csv ? tabelle::CsvAusfuhr(*gelesen, ziel, ';')
                        : std::vector<tabelle::TAusgabe>{tabelle::XlsxAusfuhr(*gelesen, ziel)};
    tabelle::DateienErsetzen(ausgaben);
    return ausgaben;
}

tabelle::TEinlesung Importieren(const std::vector<tabelle::TEingabedatei>& dateien) {
    return tabelle::IstMappe(dateien.front().Name)
               ? tabelle::MappeEinlesen(dateien.front(), AktuellesJahr)
               : tabelle::Einlesen(dateien.front(), dateien.size() > 1 ? &dateien.back() : nullptr,
                                   AktuellesJahr);
}

// The child: "--speicher ZIEL SPITZE DATEI [DATEI]" reads the files, imports them once, saves,
// and writes its peak resident size in KiB (VmHWM) to SPITZE. Its own: the rusage of a child
// would count the pages it shared with the benchmark before exec.
int SpeicherLauf(int argc, char** argv) {
    std::vector<tabelle::TEingabedatei> dateien;
    for (int i = 4; i < argc; ++i) {
        dateien.push_back({argv[i], tabelle::DateiLesen(argv[i])});
    }
    const auto einlesung = Importieren(dateien);
    if (!einlesung.Probleme.empty() || !tabelle::PaarSpeichern(einlesung, argv[2])) {
        return 1;
    }
    const std::string status = tabelle::DateiLesen("/proc/self/status");
    const auto stelle = status.find("VmHWM:");
    if (stelle == std::string::npos) {
        return 1;
    }
    const std::string zeile = status.substr(stelle + 6, status.find('\n', stelle) - stelle - 6);
    tabelle::DateienErsetzen(std::vector<tabelle::TAusgabe>{{argv[3], zeile}});
    return 0;
}

// The peak resident size in KiB of a fresh process that imports the files.
long SpitzeKiB(const std::string& ordner, const std::vector<std::string>& dateien) {
    std::vector<std::string> argumente = {"tabelle_leistung", "--speicher",
                                          ordner + "/speicher.dat", ordner + "/spitze.txt"};
    argumente.insert(argumente.end(), dateien.begin(), dateien.end());
    std::vector<char*> zeiger;
    for (std::string& a : argumente) {
        zeiger.push_back(a.data());
    }
    zeiger.push_back(nullptr);
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::execv("/proc/self/exe", zeiger.data());
        ::_exit(127);
    }
    int status = 0;
    if (kind < 0 || ::waitpid(kind, &status, 0) != kind || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "Import in einem eigenen Prozeß fehlgeschlagen\n");
        std::exit(1);
    }
    return std::atol(tabelle::DateiLesen(ordner + "/spitze.txt").c_str());
}

} // namespace

int main(int argc, char** argv) {
    plattform::MeldungsanzeigeBinden([](plattform::TMeldungsart, std::string_view text) {
        std::fprintf(stderr, "Meldung: %.*s\n", static_cast<int>(text.size()), text.data());
    });
    if (argc > 4 && std::string_view(argv[1]) == "--speicher") {
        return SpeicherLauf(argc, argv);
    }
    const int personen = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::string ordner;
    if (argc > 2 && argv[2][0] != '\0') {
        ordner = argv[2];
    } else {
        char vorlage[] = "/tmp/karteiwart-bench-XXXXXX";
        ordner = ::mkdtemp(vorlage);
    }
    std::fprintf(stderr, "%d persons with %d exams each, files in %s\n", personen,
                 KlausurenJePerson, ordner.c_str());

    const std::string gross = ordner + "/gross.dat";
    TabellenpaarErzeugen(gross, personen, 10000, 7);
    const double grossBasis = LadenUndSpeichern(gross, ordner + "/gross-wieder.dat");

    const double exportCsv = Messen(
        Wiederholungen, [] {}, [&] { Export(gross, ordner + "/gross.csv", true); });
    Ausgeben("export_csv_gegen_laden_speichern", exportCsv, grossBasis, "none set");
    const double exportXlsx = Messen(
        Wiederholungen, [] {}, [&] { Export(gross, ordner + "/gross.xlsx", false); });
    Ausgeben("export_xlsx_gegen_laden_speichern", exportXlsx, grossBasis, "none set");

    // As many persons imported as pairs of 10,000, the largest the rules allow.
    struct TScheibe {
        tabelle::TEingabedatei personen;
        tabelle::TEingabedatei klausuren;
    };
    std::vector<TScheibe> scheiben;
    double kleinBasis = 0;
    for (int i = 0; i * 10000 < personen; ++i) {
        const std::string klein = ordner + "/klein" + std::to_string(i) + ".dat";
        const int anzahl = std::min(10000, personen - i * 10000);
        TabellenpaarErzeugen(klein, anzahl, 10000, 100 + static_cast<std::uint32_t>(i));
        if (i == 0) {
            kleinBasis = LadenUndSpeichern(klein, ordner + "/klein-wieder.dat");
        }
        const auto kleinCsv = Export(klein, ordner + "/klein.csv", true);
        scheiben.push_back({{"p.csv", kleinCsv[0].Inhalt}, {"k.csv", kleinCsv[1].Inhalt}});
    }
    const auto importieren = [&](const std::vector<tabelle::TEingabedatei>& dateien) {
        const auto einlesung = Importieren(dateien);
        if (!einlesung.Probleme.empty() ||
            !tabelle::PaarSpeichern(einlesung, ordner + "/import.dat")) {
            std::fprintf(stderr, "%s\n",
                         einlesung.Probleme.empty()
                             ? "Speichern fehlgeschlagen"
                             : tabelle::ProblemText(einlesung.Probleme[0]).c_str());
            std::exit(1);
        }
    };
    const double importGross = Messen(
        Wiederholungen, [] {},
        [&] {
            for (const TScheibe& scheibe : scheiben) {
                importieren({scheibe.personen, scheibe.klausuren});
            }
        });
    Ausgeben("import_alle_in_paaren_zu_10000_gegen_laden_speichern", importGross, grossBasis,
             "none set");
    const double importKlein = Messen(
        Wiederholungen, [] {},
        [&] {
            importieren({scheiben.front().personen, scheiben.front().klausuren});
        });
    Ausgeben("import_10000_gegen_laden_speichern", importKlein, kleinBasis, "none set");

    // The same pair from workbooks, against its import from CSV: time, and peak memory in a
    // process of its own.
    const std::string klein = ordner + "/klein0.dat";
    const std::vector<std::string> csvDateien = {ordner + "/klein0-personen.csv",
                                                 ordner + "/klein0-klausuren.csv"};
    tabelle::DateienErsetzen(
        std::vector<tabelle::TAusgabe>{{csvDateien[0], scheiben.front().personen.Inhalt},
                                       {csvDateien[1], scheiben.front().klausuren.Inhalt}});
    const long csvSpitze = SpitzeKiB(ordner, csvDateien);
    for (const char* endung : {"xlsx", "ods"}) {
        const std::string mappe = ordner + "/klein." + endung;
        {
            const auto gelesen = tabelle::PaarLesen(klein);
            if (!gelesen) {
                std::exit(1);
            }
            const std::vector<tabelle::TAusgabe> ausgaben = {
                endung == std::string_view("xlsx") ? tabelle::XlsxAusfuhr(*gelesen, mappe)
                                                   : tabelle::OdsAusfuhr(*gelesen, mappe)};
            tabelle::DateienErsetzen(ausgaben);
        }
        const tabelle::TEingabedatei datei{mappe, tabelle::DateiLesen(mappe)};
        const double zeit = Messen(
            Wiederholungen, [] {}, [&] { importieren({datei}); });
        const std::string name = std::string("import_10000_") + endung + "_gegen_csv";
        Ausgeben(name.c_str(), zeit, importKlein, "<= 3");
        const long spitze = SpitzeKiB(ordner, {mappe});
        const std::string speicher =
            std::string("spitze_rss_import_10000_") + endung + "_gegen_csv";
        Ausgeben(speicher.c_str(), static_cast<double>(spitze), static_cast<double>(csvSpitze),
                 "<= 2 (KiB)");
    }

    std::error_code fehler;
    if (argc <= 2) {
        std::filesystem::remove_all(ordner, fehler);
    }
    return 0;
}
