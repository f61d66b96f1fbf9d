#pragma once
// The checks of an imported row, by the rules the window applies when a value is entered: one
// per kind of cell, each taking the cell's text (UTF-8) and giving the value to store or the
// German text of the problem, which names the value as written; and the checks of a whole
// person's or exam's row, cell by cell, which the import and `pruefen` both apply.

#include "Datentypen.h"
#include "Meldungstext.h"
#include "Spalten.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tabelle {

// The German text of what is wrong with a cell.
struct TFehler {
    std::string Text;
};

template <class T> using TErgebnis = std::variant<T, TFehler>;

// A whole number by the integer rule of the window's number fields, from 0 to `hoechstens`.
TErgebnis<std::int32_t> ZahlLesen(std::string_view text, std::int32_t hoechstens);

// A semester count as the spin field takes it: empty is 0, as for a person entered without
// touching the field; otherwise a whole number from 0 to 20.
TErgebnis<std::uint8_t> SemesterLesen(std::string_view text);

// Text for a field of `kapazitaet` characters: only characters that Windows-1252 holds and no
// control characters, as the window's text fields take them; never longer than the field.
// Gives the Windows-1252 bytes.
TErgebnis<std::string> TextLesen(std::string_view text, std::size_t kapazitaet);

// A masked field's text (postcode, telephone) as the field reads it: position by position,
// each input position a character it takes or a blank (unfilled), each literal in its place;
// a shorter text leaves the remaining positions unfilled. Letters become capitals where the
// template says so, as typing does. The record keeps the first `gespeichert` positions; a
// character in a position beyond them is refused. Gives the bytes.
TErgebnis<std::string> MaskeLesen(std::string_view text, std::u32string_view vorlage,
                                  std::size_t gespeichert);

// The Fachrichtung by its code; empty is "WI", as for a person entered without choosing one.
TErgebnis<std::uint8_t> FachrichtungLesen(std::string_view text);

// A date as dd.mm.yyyy or dd.mm.yy (by the window's date rule, two-digit years in the century
// of `aktuellesJahr`), as yyyy-mm-dd or as yyyy/mm/dd (a year of four digits first; other
// slashed forms are refused, since their order cannot be told). Gives days since 30 December
// 1899.
TErgebnis<double> DatumLesen(std::string_view text, int aktuellesJahr);

// What is wrong with one cell of a row: its field (a TPersonSpalte or TKlausurSpalte) and the
// text of the problem, without the field's name.
struct TFeldfehler {
    std::size_t Feld;
    std::string Text;
};

// A person's row, its cells by field in the order of PersonSpalten (a column the table does not
// have is an empty cell), every cell checked: the person as the import stores it, each field
// with a problem left at zero. Whether the number is taken already is the whole table's
// question, not the row's.
struct TPersonzeile {
    TPerson Person{};
    std::vector<TFeldfehler> Fehler; // in the order of the fields
};
TPersonzeile PersonzeileLesen(std::span<const std::string_view, PersonSpalten.size()> zellen);

// An exam's row likewise. Its Name and Vorname are its person's, which only the whole table can
// check; the row checks the number, subject, date and points.
struct TKlausurzeile {
    std::int32_t Matrikelnummer = 0;
    TKlausur Klausur{};
    std::vector<TFeldfehler> Fehler; // in the order of the fields
};
TKlausurzeile KlausurzeileLesen(std::span<const std::string_view, KlausurSpalten.size()> zellen,
                                int aktuellesJahr);

} // namespace tabelle
