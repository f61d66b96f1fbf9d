#pragma once
// The files of the table program: reading one whole, and writing several so that each target
// either stays as it was or is replaced by its complete new content (the program's own safe
// replacement, plattform/kern/Dateiersatz).

#include "kern/Dateiersatz.h"

#include <span>
#include <string>

namespace tabelle {

// The whole content of the file; plattform::EEAFehler when it cannot be read.
std::string DateiLesen(const std::string& name);

// Whether anything stands under the name: a file, a folder, a link (also one to nothing).
bool NameBelegt(const std::string& name);

struct TAusgabe {
    std::string Name;
    std::string Inhalt;
};

// Writes every file under a fresh name beside its target and puts them in place together, or
// leaves every target as it was; plattform::EEAFehler on failure. Names must differ. With
// TZielart::NurNeu no target may exist, and one created meanwhile is never replaced.
void DateienErsetzen(std::span<const TAusgabe> ausgaben,
                     plattform::TZielart art = plattform::TZielart::Ersetzen);

} // namespace tabelle
