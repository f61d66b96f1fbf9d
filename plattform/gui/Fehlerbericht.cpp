/*
 * Applies the full-stop rule to an error text and hands the result to FehlerZeigen.
 */
#include "Fehlerbericht.h"

#include "kern/Meldung.h"

namespace plattform {

std::string FehlertextMitPunkt(std::string_view text) {
    std::string ergebnis(text);
    // Comparing as unsigned char makes UTF-8 bytes above 127 count as coming after '.'.
    if (!ergebnis.empty() && static_cast<unsigned char>(ergebnis.back()) > '.') {
        ergebnis.push_back('.');
    }
    return ergebnis;
}

void FehlerBerichten(std::string_view text) {
    FehlerZeigen(FehlertextMitPunkt(text));
}

} // namespace plattform
