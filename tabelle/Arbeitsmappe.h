#pragma once
// Reading a workbook (.xlsx, .ods) from outside: a zip archive of XML parts, untrusted. The
// archive through libzip, each part streamed through expat as it is inflated, never a whole
// part or sheet in memory. Limits on entries, on what a part inflates to (counted while
// inflating, not taken from the header) and on its ratio to the compressed size; no DOCTYPE,
// so no entity of any kind. What the readers make of a sheet: its non-empty rows with their
// number and their cells' texts by column, as the CSV import reads a file's records.

#include "CsvLesen.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tabelle {

// What makes a workbook unreadable, as a German sentence without the file's name.
class EMappenfehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t MappeEintraegeHoechstens = 10000;
inline constexpr std::uint64_t MappeTeilHoechstens = std::uint64_t{1} << 30;   // inflated bytes
inline constexpr std::uint64_t MappeGesamtHoechstens = std::uint64_t{4} << 30; // all parts
inline constexpr std::uint64_t MappeVerhaeltnisHoechstens = 200; // inflated : compressed
inline constexpr std::uint64_t MappeVerhaeltnisAb = 1 << 20;     // a part below this always
inline constexpr std::size_t BlattZeilenHoechstens = 1048576;
inline constexpr std::size_t BlattSpaltenHoechstens = 16384;
// Cells a workbook may make by repeating one that is stored once (ODS repeats rows and cells).
inline constexpr std::size_t MappeWiederholteZellenHoechstens = 1 << 20;
// Cells with text a workbook may hold in the sheets read, and texts in its shared strings: a
// workbook the import takes has at most 1,048,575 exam rows of 6 cells and 10,001 rows of
// persons. Bounds the memory a small archive of large parts can ask for.
inline constexpr std::size_t MappeZellenHoechstens = 1 << 23;
inline constexpr std::size_t MappeTexteHoechstens = 1 << 22;

// What all sheets of one workbook have used of the limits above.
struct TZellzaehler {
    std::size_t Wiederholt = 0;
    std::size_t Zellen = 0;
};

// A sheet as read: only rows that hold a cell with text; Zeile is the row's number in the
// sheet, Felder its cells' texts from column A on, up to the last one with text.
struct TBlatt {
    std::string Name;
    std::vector<TCsvZeile> Zeilen;
};

// "E4" for row 4, column 4 (from 0).
std::string Zellname(std::size_t zeile, std::size_t spalte);

// A number cell as the text the CSV rules read: whole numbers in decimal, others in the
// shortest form that reads back to the same value.
std::string Zahltext(double zahl);
// A date cell (days since 30 December 1899) as dd.mm.yyyy, with hh:mm:ss behind it when it
// holds a time of day; outside years 1 to 9999 its number.
std::string Datumstext(double tage);

// The sheets of a workbook that the import reads: "Personen" and "Klausuren" by name; a
// workbook of one sheet holds the persons; without "Klausuren" there are no exams.
struct TMappenblaetter {
    TBlatt Personen;
    std::optional<TBlatt> Klausuren;
};
// Whether a sheet of this name is read, given whether it is the first.
bool BlattGebraucht(const std::string& name, bool erstes);
// From the sheets read (those BlattGebraucht took) and the names of all; throws EMappenfehler
// when there are several sheets and none is "Personen".
TMappenblaetter BlaetterWaehlen(std::vector<TBlatt> gelesen, const std::vector<std::string>& alle);

// Collects one sheet's cells in order; refuses what lies outside a sheet or goes back.
class TBlattBauer {
public:
    TBlattBauer(TBlatt& blatt, TZellzaehler& zaehler)
        : blatt_(blatt)
        , zaehler_(zaehler) {}
    // Row from 1, column from 0; an empty text is left out.
    void Zelle(std::size_t zeile, std::size_t spalte, std::string text);
    // Counts cells made by repeating a stored one against the limit.
    void Wiederholung(std::size_t zellen);

private:
    TBlatt& blatt_;
    TZellzaehler& zaehler_;
};

// The callbacks of a streamed part. Names are "namespace|local" (the namespace URI, then the
// local name) or only the local name for one without a namespace. A callback may throw
// EMappenfehler; reading stops there and passes it on.
class TXmlLeser {
public:
    virtual ~TXmlLeser() = default;
    virtual void Anfang(std::string_view name, const char** attribute) = 0;
    virtual void Ende(std::string_view name) = 0;
    virtual void Zeichen(std::string_view text) = 0;
};

// The local part of an expanded name.
std::string_view Lokal(std::string_view name);
// The value of the attribute with the expanded name (or, with `lokal`, the local name), or
// nullptr.
const char* Attribut(const char** attribute, std::string_view name, bool lokal = false);

class TArchiv {
public:
    // Checks the first bytes (a zip archive, not an old binary workbook or a text) and the
    // entries (count, encryption). `bytes` must outlive the archive. Throws EMappenfehler.
    explicit TArchiv(std::string_view bytes);
    ~TArchiv();
    TArchiv(const TArchiv&) = delete;
    TArchiv& operator=(const TArchiv&) = delete;

    bool Vorhanden(const std::string& teil) const;
    // Streams the part through `leser`. Throws EMappenfehler when it is missing, damaged, too
    // large for its compressed size or not well-formed XML.
    void Lesen(const std::string& teil, TXmlLeser& leser);

private:
    struct TZustand;
    std::unique_ptr<TZustand> zustand_;
};

} // namespace tabelle
