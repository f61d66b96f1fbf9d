#pragma once
// The columns of the two tables, as the export writes them and the import reads them, and the
// masks of the window's fields whose rules the import applies.

#include <array>
#include <cstddef>
#include <string_view>

namespace tabelle {

// Persons: every field of the record, in the record's order, under the window's labels.
enum TPersonSpalte : std::size_t {
    PMatrikelnummer,
    PName,
    PVorname,
    PStrasseHausnr,
    PPLZ,
    PWohnort,
    PTelefonnummer,
    PEMail,
    PFachrichtung,
    PVerwaltungssemester,
    PFachsemester,
};
inline constexpr std::array<std::string_view, 11> PersonSpalten = {
    "Matrikelnummer", "Name",   "Vorname",      "Strasse/Hausnr.",     "PLZ",         "Wohnort",
    "Telefonnummer",  "E-Mail", "Fachrichtung", "Verwaltungssemester", "Fachsemester"};

// Exams: the person by number, with its names for the reader, then the exam.
enum TKlausurSpalte : std::size_t {
    KMatrikelnummer,
    KName,
    KVorname,
    KFach,
    KDatum,
    KPunkte,
};
inline constexpr std::array<std::string_view, 6> KlausurSpalten = {
    "Matrikelnummer", "Name", "Vorname", "Fach", "Datum", "Punkte"};

// The templates of the window's masked fields for postcode and telephone (forms/Verwaltung.ui)
// and how many of their characters the record keeps.
inline constexpr std::u32string_view PlzVorlage = U">Lll-0000099;1; ";
inline constexpr std::size_t PlzGespeichert = 10;
inline constexpr std::u32string_view TelefonVorlage = U"!+99 !(99999!) 99999999999999999999999;1; ";
inline constexpr std::size_t TelefonGespeichert = 30;

// The limits of the window's fields.
inline constexpr int MatrikelnummerHoechstens = 9999;
inline constexpr int SemesterHoechstens = 20;
inline constexpr int PunkteHoechstens = 100;

} // namespace tabelle
