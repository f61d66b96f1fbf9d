/*
 * Defines the working state shared by every module, zero or empty at start.
 */
#include "Datentypen.h"

TSammlung Sammlung;
TKlausurKnoten* AktuelleKlausur = nullptr;
TPerson PersonPuffer{};
TKlausur KlausurPuffer{};
std::string Quelldatei;
std::string Zieldatei;
plattform::TSatzDatei KlausurDatei;
std::int32_t AnzahlNew = 0;
std::int32_t AnzahlDispose = 0;
std::string GesperrtesPaar;

void DatentypenBeenden() {
    // Swapping with an empty temporary frees the buffer, not just the length.
    std::string().swap(Quelldatei);
    std::string().swap(Zieldatei);
    Sammlung.Paar = {};
}
