#pragma once
// Reads a table from CSV as the export writes it and as spreadsheet programs save it: UTF-8
// with or without a byte-order mark when the whole file is well-formed UTF-8, Windows-1252 when
// it holds no well-formed sequence of more than one byte at all; a file with both is refused,
// as is one with a UTF-8 byte-order mark that is not UTF-8 throughout (nothing is guessed);
// ';' or ',' as separator, whichever the first line holds outside quotation marks (';' when
// it holds both equally often or neither); fields quoted by RFC 4180; records ended by CR LF,
// LF or CR; the line break after the last record may be there or not. Records whose every
// field is empty are left out: spreadsheet programs write them for rows that only look empty.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tabelle {

enum class TKodierung { Utf8MitBom, Utf8, Windows1252 };

struct TCsvZeile {
    std::size_t Zeile;               // the line in which the record begins, from 1
    std::vector<std::string> Felder; // UTF-8
};

struct TCsvTabelle {
    TKodierung Kodierung;
    char Trennzeichen;
    std::vector<TCsvZeile> Zeilen; // the first is the header
};

// What makes the whole file unreadable, with the place where it was found (column 0 when it
// concerns no field).
struct TCsvFehler {
    std::size_t Zeile;
    std::size_t Spalte;
    std::string Text;
};

std::variant<TCsvTabelle, TCsvFehler> CsvLesen(std::string_view bytes);

} // namespace tabelle
