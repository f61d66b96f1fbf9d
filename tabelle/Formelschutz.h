#pragma once
// No cell of a CSV export may make a spreadsheet program run a formula. A text that begins with
// "=", "+", "-", "@", a tab or a carriage return, after any number of apostrophes, is written
// with one more apostrophe in front, which spreadsheet programs show as text; the import takes
// exactly that apostrophe off again. The two are inverse for every text: "'=x" is written
// "''=x" and read back as "'=x", and a text such as "'abc" that needs no guard is written and
// read as it stands.

#include <string>
#include <string_view>

namespace tabelle {

// Whether the text is one a spreadsheet program could take for a formula, or one that only
// an apostrophe keeps from being read as such.
bool Formelanfang(std::string_view text);

// The text as a CSV export writes it.
std::string MitFormelschutz(std::string_view text);

// The text of a CSV cell as it was before `MitFormelschutz`.
std::string_view OhneFormelschutz(std::string_view text);

} // namespace tabelle
