#pragma once
// How an input of the loader's fuzz target (FuzzLaden.cpp) lays out a pair and what happens
// around its load, so that other tests can take its corpus as pairs too.
//
// Byte 0 steers: bits 0-4 the number of person records, bit 5 no exam file, bit 6 start from
// a list in memory, bit 7 the person file gets byte 1 mod 204 extra bytes. Byte 2 is the
// operation at which an input/output failure is injected (0: none), byte 3 bit 0 makes it last
// from then on, bit 1 leaves out the person file. The rest is the person file, then the exam
// file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fuzz {

struct TLadeeingabe {
    std::string_view Personen;  // the person file's bytes
    std::string_view Klausuren; // the exam file's bytes
    bool OhnePersonendatei = false;
    bool OhneKlausurdatei = false;
    bool AlteListe = false;
    std::int64_t Einspeisen = 0; // the operation that fails, 0 for none
    bool Dauerhaft = false;
};

// Nothing for an input of fewer than 4 bytes, which the target passes over.
inline std::optional<TLadeeingabe> LadeeingabeLesen(const std::uint8_t* daten,
                                                    std::size_t groesse) {
    if (groesse < 4) {
        return std::nullopt;
    }
    const unsigned steuer = daten[0];
    const std::size_t anzahl = steuer & 0x1f;
    const std::size_t zusatz = (steuer & 0x80) != 0 ? daten[1] % 204 : 0;
    const std::string_view rest(reinterpret_cast<const char*>(daten) + 4, groesse - 4);
    const std::size_t personenLaenge = std::min(rest.size(), anzahl * 204 + zusatz);
    TLadeeingabe eingabe;
    eingabe.Personen = rest.substr(0, personenLaenge);
    eingabe.Klausuren = rest.substr(personenLaenge);
    eingabe.OhneKlausurdatei = (steuer & 0x20) != 0;
    eingabe.AlteListe = (steuer & 0x40) != 0;
    eingabe.Einspeisen = daten[2];
    eingabe.Dauerhaft = (daten[3] & 1) != 0;
    eingabe.OhnePersonendatei = (daten[3] & 2) != 0;
    return eingabe;
}

} // namespace fuzz
