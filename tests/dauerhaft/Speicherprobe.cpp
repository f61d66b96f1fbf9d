// The window's Laden and Speichern as a program of its own, so that a test can watch its calls
// to the system: `speicherprobe speichern <ziel> <variante>` saves a small collection (each
// variante another) under <ziel>; `speicherprobe laden <quelle>` loads the pair.

#include "Datentypen.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Meldung.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    plattform::MeldungsanzeigeBinden([](plattform::TMeldungsart, std::string_view text) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    });
    const std::string_view befehl = argc > 2 ? argv[1] : "";
    if (befehl == "laden" && argc == 3) {
        Quelldatei = argv[2];
        return Laden() ? 0 : 1;
    }
    if (befehl != "speichern" || argc != 4) {
        std::fprintf(stderr, "speicherprobe speichern <ziel> <variante> | laden <quelle>\n");
        return 2;
    }
    const int variante = std::atoi(argv[3]);
    for (int i = 0; i < 3 + variante; ++i) {
        TPerson person{};
        person.Matrikelnummer = 100 * variante + i;
        person.Name.setzen("Person " + std::to_string(i));
        PersonEinordnen(person);
        AktuelleKlausur = nullptr;
        for (int k = 0; k < i; ++k) {
            KlausurPuffer = TKlausur{};
            KlausurPuffer.Fachname.setzen("Fach " + std::to_string(k));
            KlausurPuffer.Datum = 36526.0 + k;
            KlausurPuffer.Punkte = static_cast<std::uint8_t>(k);
            KlausurEinfuegen();
        }
    }
    Zieldatei = argv[2];
    const bool gespeichert = Speichern();
    AktuelleKlausur = nullptr;
    ListeLeeren();
    return gespeichert ? 0 : 1;
}
