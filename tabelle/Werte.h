#pragma once
// What each cell of the exported tables holds, taken from a pair as it was read. Every stored
// value goes out exactly as stored, also what the window never produces:
//  - numbers as decimal numbers, whatever their value;
//  - the Fachrichtung as its code EA ... WI, a value above 8 as its decimal number;
//  - texts as their characters (Windows-1252 read into Unicode); a length byte above the
//    field's capacity counts as the capacity, as the program reads it;
//  - a date that is a whole day of the years 1 to 9999 as dd.mm.yyyy; any other value (a time
//    of day, -0, not finite, outside the calendar) as the 64 bits of its binary64 in
//    hexadecimal, "0x" and 16 digits, which no date reading takes;
//  - exam records behind the last end record as exams without a person.

#include "Paarlesen.h"
#include "Spalten.h"

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tabelle {

enum class TWertart { Text, Zahl, Datum };

struct TWert {
    TWertart Art = TWertart::Text;
    std::string Text; // UTF-8; what a CSV holds
    double Zahl = 0;  // Zahl: the number; Datum: days since 30 December 1899
    // No spreadsheet program reads a formula in the text: a number, or what a masked field's
    // mask admits (digits, letters, blanks, its literals). A CSV writes every other cell
    // through its guard against formulas.
    bool Formelfrei = false;
};

// Characters of a UTF-8 text, for the width of a workbook's column.
std::size_t Zeichenzahl(std::string_view utf8);
// The width of a workbook's column, in characters, for its longest text: room for the filter's
// button beside the header, and no wider than 64.
double Spaltenbreite(std::size_t zeichen);

// The date as its text: dd.mm.yyyy or the raw bits; `tag` tells which.
std::string DatumAlsText(double tage, bool& tag);

// The cells of one person's row; of one exam's row: the number and names of its person (empty
// without one), the same for all of a person's exams, and the exam's own.
using TPersonwerte = std::array<TWert, PersonSpalten.size()>;
using TKlausurwerte = std::array<TWert, KlausurSpalten.size()>;
void PersonWerte(const TPerson& person, TPersonwerte& werte);
void KlausurPersonWerte(const TPerson* person, TKlausurwerte& werte);
void KlausurWerte(const TKlausur& klausur, TKlausurwerte& werte);

// Hands each row to `zeile`: the header first, then one row per person in the order of the
// file, or one row per exam (each person's in turn, then those behind the last end record).
using TZeilenziel = std::function<void(std::span<const TWert> zeile)>;
void PersonenZeilen(const TGelesenesPaar& paar, const TZeilenziel& zeile);
void KlausurenZeilen(const TGelesenesPaar& paar, const TZeilenziel& zeile);

} // namespace tabelle
