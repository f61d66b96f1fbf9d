#pragma once
// The export: a pair as a workbook or as two CSV files, produced in memory; writing them is
// the caller's (Dateien.h).

#include "Dateien.h"
#include "Paarlesen.h"

#include <string>
#include <vector>

namespace tabelle {

// The two CSV files for the name given: "kurs.csv" gives "kurs-personen.csv" and
// "kurs-klausuren.csv" beside it.
std::vector<std::string> CsvNamen(const std::string& ziel);

// Two CSV files with the same columns as the workbook's sheets.
std::vector<TAusgabe> CsvAusfuhr(const TGelesenesPaar& paar, const std::string& ziel,
                                 char trennzeichen);

// A workbook with the sheets "Personen" and "Klausuren": a bold header row that stays in view,
// an autofilter, columns as wide as their content; numbers as numbers, dates from 1 March 1900
// on as date cells shown as dd.mm.yyyy, every other value as text. Throws
// plattform::EEAFehler when the library cannot write it.
TAusgabe XlsxAusfuhr(const TGelesenesPaar& paar, const std::string& ziel);

// The same workbook as an OpenDocument spreadsheet. Throws plattform::EEAFehler when a text holds a
// control character that the format cannot hold (only tab and line feed have an element of their
// own), or when the archive cannot be made.
TAusgabe OdsAusfuhr(const TGelesenesPaar& paar, const std::string& ziel);

} // namespace tabelle
