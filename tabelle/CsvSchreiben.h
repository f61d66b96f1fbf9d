#pragma once
// Writes a table as CSV by RFC 4180: UTF-8 with a byte-order mark, so that spreadsheet
// programs take the code from the file itself; records ended by CR LF; a field that holds the
// separator, a quotation mark or a line break is put in quotation marks, with each quotation
// mark in it doubled.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tabelle {

class TCsvSchreiber {
public:
    // `trennzeichen` is ';' or ','; room for `erwartet` bytes is made at once, so that a large
    // table is not copied as it grows.
    explicit TCsvSchreiber(char trennzeichen, std::size_t erwartet = 0);

    // The next field of the current record; UTF-8.
    void Feld(std::string_view text);
    // Ends the current record.
    void Zeilenende();

    const std::string& Inhalt() const { return inhalt_; }
    std::string Abgeben() && { return std::move(inhalt_); }

private:
    std::string inhalt_;
    char trennzeichen_;
    bool zeilenanfang_ = true;
};

} // namespace tabelle
