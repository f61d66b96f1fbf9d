#pragma once
// Reads a pair for export and checking. The window's own loader reads it first, so that a
// pair it cannot load gets its message and nothing else; then the bytes are read once more as
// they stand, because the loader orders the persons by number, takes a length byte above a
// field's capacity as the capacity and passes over the records behind the last end record.

#include "Datentypen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tabelle {

struct TGeleseneKlausur {
    TKlausur Daten;              // as the loader reads it
    std::uint8_t FachnameLaenge; // the length byte as stored
    std::size_t Satz;            // place in the exam file, from 1
};

struct TGelesenePerson {
    TPerson Daten;                       // as the loader reads it
    std::array<std::uint8_t, 7> Laengen; // the text fields' length bytes as stored, Name to EMail
    std::size_t Satz;                    // place in the person file, from 1
    std::span<const TGeleseneKlausur> Klausuren; // part of TGelesenesPaar::AlleKlausuren
};

// Moved, never copied: the persons' exams point into it.
struct TGelesenesPaar {
    TGelesenesPaar() = default;
    TGelesenesPaar(TGelesenesPaar&&) = default;
    TGelesenesPaar& operator=(TGelesenesPaar&&) = default;
    TGelesenesPaar(const TGelesenesPaar&) = delete;
    TGelesenesPaar& operator=(const TGelesenesPaar&) = delete;

    std::string PersonDatei;
    std::string KlausurDatei;
    std::vector<TGelesenePerson> Personen;       // in the order of the file
    std::vector<TGeleseneKlausur> AlleKlausuren; // each person's in turn
    // Behind the last person's end record: exam records (subject not empty), further end
    // records, and bytes that make no whole record.
    std::vector<TGeleseneKlausur> NachDemEnde;
    std::size_t EndesaetzeNachDemEnde = 0;
    std::size_t RestBytes = 0;
};

// The text fields of a person in the order of the record, with their capacities.
inline constexpr std::array<std::size_t, 7> TextfeldKapazitaeten = {30, 30, 30, 10, 30, 30, 30};

// Loads the pair named `personDatei` with `Laden`; when that fails, its message has been shown
// and the result is empty. Otherwise the bytes of both files, in their order. Leaves the list
// in memory empty.
std::optional<TGelesenesPaar> PaarLesen(const std::string& personDatei);

} // namespace tabelle
