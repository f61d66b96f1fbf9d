#pragma once
// What the window would show oddly, or change on its own, in a pair it loads.

#include "Paarlesen.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tabelle {

// The findings in the pair's records, one line each, in the order of the files:
// "kurs.dat, Satz 3 (Matrikelnummer 1234): ...": what the window would show oddly, and every
// value that an export of the pair followed by an import would refuse or read otherwise (the
// import's own checks applied to the cells the export writes). The first MeldungenHoechstens
// lines, and how many more were found.
struct TBefunde {
    std::vector<std::string> Zeilen;
    std::size_t Weitere = 0;
    void Anfuegen(std::string zeile);
    bool Leer() const { return Zeilen.empty(); }
    std::size_t Anzahl() const { return Zeilen.size() + Weitere; }
};
TBefunde Befunde(const TGelesenesPaar& paar);

// What lies beside the pair's files, found without changing anything: the journal of a save
// that stopped between its renames (and what loading would do with it), and the hidden files
// that killed saves left. One line each.
std::vector<std::string> Dateibefunde(const std::string& personDatei);

} // namespace tabelle
