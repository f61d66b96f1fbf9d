/*
 * Turns the read pair of tables into two CSV texts, one of persons and one of exams, named after
 * the target. Each row function feeds rows to a callback that writes them through one
 * TCsvSchreiber. Values that are not marked Formelfrei and that Formelanfang accepts are written
 * through MitFormelschutz.
 */
#include "Ausfuhr.h"
#include "CsvSchreiben.h"
#include "Formelschutz.h"
#include "Werte.h"

namespace tabelle {

namespace {

std::string CsvTabelle(const TGelesenesPaar& paar, char trennzeichen, std::size_t erwartet,
                       void (*zeilen)(const TGelesenesPaar&, const TZeilenziel&)) {
    TCsvSchreiber schreiber(trennzeichen, erwartet);
    zeilen(paar, [&schreiber](std::span<const TWert> zeile) {
        for (const TWert& wert : zeile) {
            if (wert.Formelfrei || !Formelanfang(wert.Text)) {
                schreiber.Feld(wert.Text);
            } else {
                schreiber.Feld(MitFormelschutz(wert.Text));
            }
        }
        schreiber.Zeilenende();
    });
    return std::move(schreiber).Abgeben();
}

} // namespace

std::vector<std::string> CsvNamen(const std::string& ziel) {
    // For "noten.csv" the stem is "noten", giving "noten-personen.csv" and "noten-klausuren.csv";
    // the order of the two names is the order of the outputs below.
    const std::string stamm = ziel.substr(0, ziel.size() - 4); // without ".csv"
    return {stamm + "-personen.csv", stamm + "-klausuren.csv"};
}

std::vector<TAusgabe> CsvAusfuhr(const TGelesenesPaar& paar, const std::string& ziel,
                                 char trennzeichen) {
    const auto namen = CsvNamen(ziel);
    // Rows of a usual size: a person's about 150 bytes, an exam's about 70.
    std::size_t klausuren = paar.NachDemEnde.size();
    for (const auto& p : paar.Personen) {
        klausuren += p.Klausuren.size();
    }
    std::vector<TAusgabe> ausgaben;
    // The "+ 1" leaves room for the header row; 192 and 96 bytes per row lie above the usual sizes
    // noted above.
    ausgaben.push_back({namen[0], CsvTabelle(paar, trennzeichen, 192 * (paar.Personen.size() + 1),
                                             PersonenZeilen)});
    ausgaben.push_back(
        {namen[1], CsvTabelle(paar, trennzeichen, 96 * (klausuren + 1), KlausurenZeilen)});
    return ausgaben;
}

} // namespace tabelle
