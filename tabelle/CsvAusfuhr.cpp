#include "Ausfuhr.h"
#include "CsvSchreiben.h"
#include "Werte.h"

namespace tabelle {

namespace {

std::string CsvTabelle(const TGelesenesPaar& paar, char trennzeichen,
                       void (*zeilen)(const TGelesenesPaar&, const TZeilenziel&)) {
    TCsvSchreiber schreiber(trennzeichen);
    zeilen(paar, [&schreiber](std::span<const TWert> zeile) {
        for (const TWert& wert : zeile) {
            schreiber.Feld(wert.Text);
        }
        schreiber.Zeilenende();
    });
    return schreiber.Inhalt();
}

} // namespace

std::vector<std::string> CsvNamen(const std::string& ziel) {
    const std::string stamm = ziel.substr(0, ziel.size() - 4); // without ".csv"
    return {stamm + "-personen.csv", stamm + "-klausuren.csv"};
}

std::vector<TAusgabe> CsvAusfuhr(const TGelesenesPaar& paar, const std::string& ziel,
                                 char trennzeichen) {
    const auto namen = CsvNamen(ziel);
    std::vector<TAusgabe> ausgaben;
    ausgaben.push_back({namen[0], CsvTabelle(paar, trennzeichen, PersonenZeilen)});
    ausgaben.push_back({namen[1], CsvTabelle(paar, trennzeichen, KlausurenZeilen)});
    return ausgaben;
}

} // namespace tabelle
