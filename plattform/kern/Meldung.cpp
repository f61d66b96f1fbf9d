/*
 * Routes messages and questions to functions held in two function-local statics, each replaceable
 * through its binding function. An empty function means nothing is bound, and then the text goes
 * to standard error.
 */
#include "Meldung.h"

#include <iostream>
#include <utility>

namespace plattform {

namespace {

TMeldungsanzeige& gebundeneAnzeige() {
    static TMeldungsanzeige anzeige;
    return anzeige;
}

void Zeigen(TMeldungsart art, std::string_view text) {
    // An empty function tests false, which selects the fallback.
    if (const auto& anzeige = gebundeneAnzeige()) {
        anzeige(art, text);
    } else {
        std::cerr << text << '\n';
    }
}

} // namespace

void MeldungZeigen(std::string_view text) {
    Zeigen(TMeldungsart::Meldung, text);
}

void FehlerZeigen(std::string_view text) {
    Zeigen(TMeldungsart::Fehler, text);
}

TMeldungsanzeige MeldungsanzeigeBinden(TMeldungsanzeige anzeige) {
    return std::exchange(gebundeneAnzeige(), std::move(anzeige));
}

namespace {

TFrageanzeige& gebundeneFrage() {
    static TFrageanzeige anzeige;
    return anzeige;
}

} // namespace

bool FrageStellen(std::string_view text, std::string_view tun, std::string_view abbrechen) {
    if (const auto& anzeige = gebundeneFrage()) {
        return anzeige(text, tun, abbrechen);
    }
    // Unbound, the question is printed with the cancel answer in parentheses, and the result is
    // false.
    std::cerr << text << " (" << abbrechen << ")\n";
    return false;
}

TFrageanzeige FrageanzeigeBinden(TFrageanzeige anzeige) {
    return std::exchange(gebundeneFrage(), std::move(anzeige));
}

} // namespace plattform
