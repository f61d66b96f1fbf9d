// Run under valgrind by the test command: a deleted node read through a pointer kept from
// before, or a list that nothing points to any more, must be reported as for any heap block.
//
//   knotenpruefung nach_freigabe | verloren

#include "Datentypen.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

TPerson Person(std::int32_t nummer) {
    TPerson p{};
    p.Matrikelnummer = nummer;
    p.Name.setzen("Muster");
    return p;
}

void PersonMitKlausurAnlegen(std::int32_t nummer) {
    PersonEinordnen(Person(nummer));
    AktuelleKlausur = nullptr;
    KlausurPuffer = TKlausur{};
    KlausurPuffer.Fachname.setzen("Physik");
    KlausurEinfuegen();
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view art = argc > 1 ? argv[1] : "";
    if (art == "nach_freigabe") {
        PersonMitKlausurAnlegen(1);
        PersonMitKlausurAnlegen(2);
        const TPersonKnoten* geloescht = AktuellePerson;
        ZurErstenKlausur();
        PersonLoeschen();
        volatile std::int32_t n = geloescht->Daten.Matrikelnummer;
        std::printf("%d\n", static_cast<int>(n));
        ZurErstenKlausur();
        ListeLeeren();
        return 0;
    }
    if (art == "verloren") {
        PersonMitKlausurAnlegen(1);
        AktuellePerson = nullptr;
        AktuelleKlausur = nullptr;
        return 0;
    }
    std::fprintf(stderr, "knotenpruefung nach_freigabe | verloren\n");
    return 2;
}
