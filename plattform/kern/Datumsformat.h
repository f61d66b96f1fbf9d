#pragma once
// The user's short date format as the conversions need it. The window layer reads it from
// the locale; the data core and the rules take it as a value.

#include <string>

namespace plattform {

struct TDatumsformat {
    // Pattern in Qt's date syntax: runs of d, M, y are day, month, year; anything else is a
    // literal. Examples: "dd.MM.yy", "M/d/yy", "yyyy-MM-dd".
    std::string Kurzformat = "dd.MM.yy";
    // The date separator (the literal between the numbers).
    char Trenner = '.';
};

} // namespace plattform
