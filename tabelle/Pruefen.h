#pragma once
// What the window would show oddly, or change on its own, in a pair it loads.

#include "Paarlesen.h"

#include <string>
#include <vector>

namespace tabelle {

// One line per finding, in the order of the files: "kurs.dat, Satz 3 (Matrikelnummer 1234):
// ...". Empty when there is none.
std::vector<std::string> Befunde(const TGelesenesPaar& paar);

// What lies beside the pair's files, found without changing anything: the journal of a save
// that stopped between its renames (and what loading would do with it), and the hidden files
// that killed saves left. One line each.
std::vector<std::string> Dateibefunde(const std::string& personDatei);

} // namespace tabelle
