#pragma once
// The import: persons and their exams from the CSV files or a workbook's sheets, every row
// checked by the window's rules, every problem with its file, line and column (or sheet and
// cell). Writing the pair is PaarSpeichern's.

#include "CsvLesen.h"
#include "Datentypen.h"
#include "Sammlung.h"
#include "kern/Dateiersatz.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tabelle {

struct TEingabedatei {
    std::string Name; // as messages name it
    std::string Inhalt;
};

struct TProblem {
    std::string Datei;
    std::size_t Zeile;
    std::size_t Spalte; // 0 when it concerns no one column
    std::string Text;
    std::string Blatt = {}; // a workbook's sheet; Zeile and Spalte are then its row and column
};

// "datei:zeile:spalte: text", or "datei:zeile: text" without a column; in a workbook
// "datei:Blatt!E4: text", or "datei:Blatt, Zeile 4: text"; "datei: text" without a line.
std::string ProblemText(const TProblem& problem);

struct TEinlesung {
    // In the order of the rows; each person's exams in the order of theirs.
    std::vector<TPerson> Personen;
    std::vector<std::vector<TKlausur>> Klausuren;
    // When there is any, nothing may be written. The first MeldungenHoechstens by place (the
    // persons' first), and how many more were found.
    std::vector<TProblem> Probleme;
    std::size_t WeitereProbleme = 0;
};

// Persons from `personen`; exams from `klausuren` when given. Two-digit years join the century
// of `aktuellesJahr`.
TEinlesung Einlesen(const TEingabedatei& personen, const TEingabedatei* klausuren,
                    int aktuellesJahr);

// A table read from a workbook's sheet: its rows with text, numbered as in the sheet, and the
// cells' texts by column, as the CSV reader gives a file's records.
struct TGeleseneTabelle {
    std::string Datei;
    std::string Blatt;
    std::vector<TCsvZeile> Zeilen;
};

// The same import from tables already read.
TEinlesung Einlesen(const TGeleseneTabelle& personen, const TGeleseneTabelle* klausuren,
                    int aktuellesJahr);

// Builds a collection in the order read and writes it as the pair `ziel` through the program's
// own storage, as the window saves (a pair without persons is not written). With
// TZielart::NurNeu neither file of the pair may exist.
TSchreibbericht PaarSpeichern(const TEinlesung& einlesung, const std::string& ziel,
                              plattform::TZielart art = plattform::TZielart::Ersetzen);

} // namespace tabelle
