/*
 * Builds the CSV text in one string: a byte-order mark first, then the fields, with a separator
 * before each field but the first of a record.
 */
#include "CsvSchreiben.h"

namespace tabelle {

TCsvSchreiber::TCsvSchreiber(char trennzeichen, std::size_t erwartet)
    : trennzeichen_(trennzeichen) {
    inhalt_.reserve(erwartet);
    inhalt_ = "\xEF\xBB\xBF";
}

void TCsvSchreiber::Feld(std::string_view text) {
    if (!zeilenanfang_) {
        inhalt_.push_back(trennzeichen_);
    }
    zeilenanfang_ = false;
    // The closing '\0' ends the list for find_first_of, so a field is searched only for the
    // separator, '"', CR and LF.
    const char besondere[] = {trennzeichen_, '"', '\r', '\n', '\0'};
    if (text.find_first_of(besondere) == std::string_view::npos) {
        inhalt_ += text;
        return;
    }
    inhalt_.push_back('"');
    for (const char z : text) {
        if (z == '"') {
            inhalt_.push_back('"');
        }
        inhalt_.push_back(z);
    }
    inhalt_.push_back('"');
}

void TCsvSchreiber::Zeilenende() {
    inhalt_ += "\r\n";
    zeilenanfang_ = true;
}

} // namespace tabelle
