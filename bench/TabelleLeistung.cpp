// Benchmark of karteiwart-tabelle: export and import against loading and saving the same pair.
// Prints one line per figure, "name ratio"; the two times and the target on standard error.
//
//   bench/tabelle_leistung [personen [ordner]]
//
// Export: a pair of `personen` persons (100,000 by default) with 10 exams each, as CSV and as a
// workbook, against loading plus saving that pair. Import: numbers are unique and of four
// digits, so a pair the import accepts holds at most 10,000 persons; the same number of persons
// is imported as pairs of 10,000 (read, checked, saved), against loading plus saving the large
// pair, and one pair of 10,000 against loading plus saving itself.
// Not a test: the figures depend on the machine. Run it on an otherwise idle machine.

#include "Ausfuhr.h"
#include "Dateien.h"
#include "Einlesen.h"
#include "Paarlesen.h"
#include "Sammlung.h"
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

} // namespace

int main(int argc, char** argv) {
    plattform::MeldungsanzeigeBinden([](plattform::TMeldungsart, std::string_view text) {
        std::fprintf(stderr, "Meldung: %.*s\n", static_cast<int>(text.size()), text.data());
    });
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
    const auto importieren = [&](const TScheibe& scheibe) {
        const auto einlesung =
            tabelle::Einlesen(scheibe.personen, &scheibe.klausuren, AktuellesJahr);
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
                importieren(scheibe);
            }
        });
    Ausgeben("import_alle_in_paaren_zu_10000_gegen_laden_speichern", importGross, grossBasis,
             "none set");
    const double importKlein = Messen(
        Wiederholungen, [] {}, [&] { importieren(scheiben.front()); });
    Ausgeben("import_10000_gegen_laden_speichern", importKlein, kleinBasis, "none set");

    std::error_code fehler;
    if (argc <= 2) {
        std::filesystem::remove_all(ordner, fehler);
    }
    return 0;
}
