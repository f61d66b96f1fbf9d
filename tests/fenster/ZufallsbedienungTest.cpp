// Seeded random user actions on the main window and the search window, in two locales whose
// date fields differ in order and separator. After every action the checks of
// Zufallspruefung.cpp run: the working state's invariants, the main window never disabled
// behind a hidden search window, the controls in the states of the mode, the fields showing
// the buffers, the buffers holding the current records, and what the action did and left alone.
//
// KARTEIWART_ZUFALL_AKTIONEN sets the number of actions in each locale (default 3000),
// KARTEIWART_ZUFALL_SAAT the seed (default 1).

#include "Zufallsbedienung.h"

#include <cstdlib>
#include <string>

namespace {

long Umgebungszahl(const char* name, long standard) {
    const char* wert = std::getenv(name);
    return wert != nullptr ? std::strtol(wert, nullptr, 10) : standard;
}

} // namespace

TEST_P(Zufallsbedienungstest, JedeFolgeVonAktionenHaeltWasDasProgrammZusichert) {
    const long aktionen = Umgebungszahl("KARTEIWART_ZUFALL_AKTIONEN", 3000);
    const auto saat = static_cast<std::uint64_t>(Umgebungszahl("KARTEIWART_ZUFALL_SAAT", 1));
    Laufen(saat, aktionen);
    RecordProperty("aktionen", std::to_string(aktionen));
    RecordProperty("saat", std::to_string(saat));
}

INSTANTIATE_TEST_SUITE_P(Gebiete, Zufallsbedienungstest, ::testing::Values("de_DE", "en_US"));
