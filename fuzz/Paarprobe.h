#pragma once
// What the table program's fuzz targets do with an import that was accepted: save it as the
// program does and read the pair back.

#include "Einlesen.h"
#include "Paarlesen.h"

#include <optional>

// Saves the rows as Ordner/kurs.dat and reads the pair back, checking that it loads, has
// nothing behind its last group and that pruefen finds nothing in it. An empty list must be refused
// with the program's message and leave no file; then the working state is reset and the result is
// empty.
namespace fuzz {

std::optional<tabelle::TGelesenesPaar> GespeichertUndGelesen(const tabelle::TEinlesung& einlesung);

} // namespace fuzz
