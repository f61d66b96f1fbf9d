#pragma once
// The command line of karteiwart-tabelle.

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tabelle {

enum class TBefehl { Hilfe, Export, Import, Pruefen };

struct TAufruf {
    TBefehl Befehl = TBefehl::Hilfe;
    std::vector<std::string> Dateien; // the files named without an option, in order
    std::string Ausgabe;              // -o
    bool Csv = false;                 // export: the output's name ends in ".csv", not ".xlsx"
    bool Ods = false;                 // export: it ends in ".ods"
    char Trennzeichen = ';';
    bool Ueberschreiben = false;
    bool TrotzSperre = false; // import: replace a pair that a window has open
};

// The arguments after the program's name. The call, or the German text of what is wrong.
std::variant<TAufruf, std::string> AufrufLesen(std::span<const std::string_view> argumente);

// The text of --help.
extern const char* const Hilfetext;

} // namespace tabelle
