/*
 * Saves an accepted import into the fuzz working folder, reads it back as a pair, and checks each
 * stage with Pruefen before returning the pair. Both the target file and the file named by
 * KlsDateiname are removed first, so nothing left by an earlier input can be read back. An empty
 * person list takes its own path, which ends with ZustandLeeren and no result.
 */
#include "Paarprobe.h"

#include "Datentypen_Dateibild.h"
#include "Fuzzumgebung.h"
#include "Pruefen.h"
#include "UKlausur.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fuzz {

std::optional<tabelle::TGelesenesPaar> GespeichertUndGelesen(const tabelle::TEinlesung& einlesung) {
    const std::string ziel = Ordner + "/kurs.dat";
    ::unlink(ziel.c_str());
    ::unlink(KlsDateiname(ziel).c_str());
    const TSchreibbericht bericht = tabelle::PaarSpeichern(einlesung, ziel);
    if (einlesung.Personen.empty()) {
        // The program's storage refuses an empty collection and writes nothing.
        Pruefen(bericht.Art == TSchreibbericht::TArt::Leer && !std::filesystem::exists(ziel),
                "leere Liste");
        ZustandLeeren();
        return std::nullopt;
    }
    Pruefen(static_cast<bool>(bericht) && Meldungen.empty(), "Speichern fehlgeschlagen");
    auto paar = tabelle::PaarLesen(ziel);
    Pruefen(paar.has_value() && Meldungen.empty(), "das geschriebene Paar lädt nicht");
    // Both the records after the end and the count of leftover bytes must be zero, so nothing
    // follows the last group.
    Pruefen(paar->NachDemEnde.empty() && paar->RestBytes == 0, "Sätze hinter dem Ende");
    // What an import wrote, pruefen finds clean: its export imports to the same pair.
    const tabelle::TBefunde befunde = tabelle::Befunde(*paar);
    Pruefen(befunde.Leer(), "pruefen findet im eingelesenen Paar: " +
                                (befunde.Leer() ? std::string() : befunde.Zeilen.front()));
    return paar;
}

} // namespace fuzz
