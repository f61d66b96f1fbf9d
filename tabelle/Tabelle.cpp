// karteiwart-tabelle: Karteiwart's pair of files as a spreadsheet and back (see --help and the
// man page karteiwart-tabelle(1)).

#include "Aufruf.h"
#include "Befehle.h"

#include <clocale>
#include <exception>
#include <iostream>
#include <string_view>
#include <variant>
#include <vector>

int main(int argc, char** argv) {
    // The system's own error texts (a file not found, no permission) in the user's language;
    // nothing else of the C locale is used.
    std::setlocale(LC_MESSAGES, "");
    const std::vector<std::string_view> argumente(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto aufruf = tabelle::AufrufLesen(argumente);
    if (const auto* fehler = std::get_if<std::string>(&aufruf)) {
        std::cerr << "karteiwart-tabelle: " << *fehler
                  << "\n\"karteiwart-tabelle --help\" zeigt den Aufruf.\n";
        return tabelle::Zurueckgewiesen;
    }
    try {
        return tabelle::BefehlAusfuehren(std::get<tabelle::TAufruf>(aufruf));
    } catch (const std::exception& fehler) {
        std::cerr << "karteiwart-tabelle: " << fehler.what() << '\n';
        return tabelle::NichtMoeglich;
    }
}
