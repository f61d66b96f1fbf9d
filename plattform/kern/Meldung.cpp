#include "Meldung.h"

#include <iostream>
#include <utility>

namespace plattform {

namespace {
TMeldungsanzeige& gebundeneAnzeige() {
    static TMeldungsanzeige anzeige;
    return anzeige;
}
} // namespace

void MeldungZeigen(std::string_view text) {
    if (const auto& anzeige = gebundeneAnzeige()) {
        anzeige(text);
    } else {
        std::cerr << text << '\n';
    }
}

TMeldungsanzeige MeldungsanzeigeBinden(TMeldungsanzeige anzeige) {
    return std::exchange(gebundeneAnzeige(), std::move(anzeige));
}

} // namespace plattform
