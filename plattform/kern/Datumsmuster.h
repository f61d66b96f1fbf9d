#pragma once
// A short date format in Qt's date syntax, cut into the pieces that reading and writing a date
// look at. Used by the date conversions only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plattform {

struct TMusterstueck {
    // An unquoted run of one of the letters d, m, y in either case, `Anzahl` long;
    // 0 for literal text.
    char Buchstabe = 0;
    std::size_t Anzahl = 0;
    // The literal text, quotes removed ("''" stands for one quote, inside quotes and outside).
    std::string Text;
};

// Text in single quotes is literal; an unclosed quote makes the rest of the format literal.
std::vector<TMusterstueck> MusterZerlegen(std::string_view muster);

} // namespace plattform
