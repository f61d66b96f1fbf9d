#pragma once
// What the window would show oddly, or change on its own, in a pair it loads.

#include "Paarlesen.h"

#include <string>
#include <vector>

namespace tabelle {

// One line per finding, in the order of the files: "kurs.dat, Satz 3 (Matrikelnummer 1234):
// ...". Empty when there is none.
std::vector<std::string> Befunde(const TGelesenesPaar& paar);

} // namespace tabelle
