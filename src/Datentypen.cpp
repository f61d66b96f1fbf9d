#include "Datentypen.h"

TPersonKnoten* AktuellePerson = nullptr;
TKlausurKnoten* AktuelleKlausur = nullptr;
TPerson PersonPuffer{};
TKlausur KlausurPuffer{};
std::string Quelldatei;
std::string Zieldatei;
plattform::TSatzDatei KlausurDatei;
std::int32_t AnzahlNew = 0;
std::int32_t AnzahlDispose = 0;

void DatentypenBeenden() {
    std::string().swap(Quelldatei);
    std::string().swap(Zieldatei);
}
