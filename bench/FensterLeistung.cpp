// Benchmark of the window on large collections: stepping, searching, inserting and deleting
// through the handlers of the main and search windows (offscreen), against the list
// operations the handlers call. The window must add no work that grows with the collection:
// its own share of each command is about the same at 10,000 and at 100,000 persons.
//
//   bench/fenster_leistung [personen]
//
// Prints "name ratio" lines: stepping and deleting through the window at the full size against
// a tenth of it (their list operations do not depend on the size), searching and inserting
// through the window against the list operations they call, at the full size.

#include "EingabeMaske.h"
#include "PersonenSuche.h"
#include "Probesammlung.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "gui/Anwendung.h"
#include "gui/Dateidialog.h"
#include "kern/Meldung.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

using namespace bench;

struct TMessung {
    double fenster;
    double liste;
};

// The four commands on a collection of n persons loaded through the window.
std::map<std::string, TMessung> Messen(const std::string& ordner, int n) {
    const std::string name = ordner + "/n" + std::to_string(n) + ".dat";
    // Numbers 0 to 4999, which the window can search; 5000 to 9999 stay free for new persons.
    PaarErzeugen(name, n, 10, 21, 4999);
    ListeLeeren();
    delete Verwaltung;
    delete Suche;
    Verwaltung = new TVerwaltung;
    Suche = new TSuche;
    plattform::DateidialogBinden([&](QWidget*, const plattform::TDateidialog&) {
        return std::optional<QString>(QString::fromStdString(name));
    });
    Verwaltung->MeILadenClick();

    std::map<std::string, TMessung> m;
    // The same numbers for the handler and for the list operations.
    std::mt19937 z;
    const auto nummer = [&] { return std::uniform_int_distribution<int>(0, 4999)(z); };

    // Stepping forward, from wherever the cursor is.
    const auto zurueckWennNoetig = [] {
        if (!PersonNachbarn().Nachfolger) {
            ZumAnfang();
            ZurErstenKlausur();
        }
    };
    m["blaettern"] = {bench::Messen(201, zurueckWennNoetig, [] { Verwaltung->BuvorClick(); }),
                      bench::Messen(201, zurueckWennNoetig, [] { NaechstePerson(); })};

    // Searching a number that exists somewhere in the list.
    z.seed(3);
    const double suchenFenster = bench::Messen(
        31,
        [&] {
            Verwaltung->MeISuchenClick();
            Suche->MaEdMatrikelnummer->TextSetzen(
                QString::number(nummer()).rightJustified(4, QLatin1Char('0')));
        },
        [] { Suche->BuSuchenClick(); });
    z.seed(3);
    const double suchenListe = bench::Messen(
        31, [] {},
        [&] {
            PersonSuchen(nummer(), false);
            ZurErstenKlausur();
            KlausurLesen();
        });
    m["suchen"] = {suchenFenster, suchenListe};

    // Entering a new person with a free number.
    int frei = 5000;
    m["einfuegen"] = {bench::Messen(
                          31,
                          [&] {
                              Verwaltung->MeIErfassenClick();
                              Verwaltung->MaEMatrikelnummer->TextSetzen(QString::number(frei++));
                              Verwaltung->EdName->setText(QStringLiteral("Neumann"));
                              Verwaltung->EdVorname->setText(QStringLiteral("Nina"));
                          },
                          [] { Verwaltung->BuPersonEinfuegenClick(); }),
                      bench::Messen(
                          31, [] {},
                          [&] {
                              PersonSuchen(frei, true);
                              PersonPuffer.Matrikelnummer = frei++;
                              PersonEinfuegen();
                              Sortieren(SortierungMatrikelnummer);
                              ZurErstenKlausur();
                              KlausurLesen();
                          })};

    // Deleting the shown person.
    m["loeschen"] = {bench::Messen(
                         31, [] {}, [] { Verwaltung->MeIloeschenClick(); }),
                     bench::Messen(
                         31, [] {},
                         [] {
                             PersonLoeschen();
                             PersonLesen();
                             ZurErstenKlausur();
                             KlausurLesen();
                         })};
    return m;
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    plattform::TAnwendung anwendung(argc, argv);
    // No message is expected; any that comes shows what went wrong.
    plattform::MeldungsanzeigeBinden([](plattform::TMeldungsart, std::string_view text) {
        std::fprintf(stderr, "Meldung: %.*s\n", static_cast<int>(text.size()), text.data());
    });
    const int personen = argc > 1 ? std::atoi(argv[1]) : 100000;
    char vorlage[] = "/tmp/karteiwart-fenster-bench-XXXXXX";
    const std::string ordner = ::mkdtemp(vorlage);

    const auto klein = Messen(ordner, personen / 10);
    const auto gross = Messen(ordner, personen);
    const auto zeile = [](const std::string& name, double a, double b, const char* ziel) {
        Ausgeben(name.c_str(), a, b, ziel);
    };
    // Commands whose list operations take the same time at any size: the handler too.
    for (const char* befehl : {"blaettern", "loeschen"}) {
        zeile(std::string("fenster_") + befehl + "_gross/fenster_" + befehl + "_klein",
              gross.at(befehl).fenster, klein.at(befehl).fenster, "about 1");
    }
    // Commands whose list operations walk the list: the handler costs what they cost.
    for (const char* befehl : {"suchen", "einfuegen"}) {
        zeile(std::string("fenster_") + befehl + "/liste", gross.at(befehl).fenster,
              gross.at(befehl).liste, "about 1");
    }
    delete Suche;
    delete Verwaltung;
    ListeLeeren();
    std::filesystem::remove_all(ordner);
    return 0;
}
