#pragma once
// Reads a pair for export and checking through the loader's own record reader (TPaarleser):
// every record in the order of the files, the length bytes as stored and the records behind
// the last end record, which the loader passes over. Read only: both files are opened
// read-only, and nothing beside them is written, renamed or removed.

#include "Datentypen.h"
#include "Datentypen_Dateibild.h"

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
    TPerson Daten;                                      // as the loader reads it
    std::array<std::uint8_t, PersonTextfelder> Laengen; // length bytes as stored, Name to EMail
    std::size_t Satz;                                   // place in the person file, from 1
    std::span<const TGeleseneKlausur> Klausuren;        // part of TGelesenesPaar::AlleKlausuren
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

enum class TLesart {
    // The pair as the window would load it: where a save of it ended between its renames, the
    // files that completing it would put in place are read (and nothing is completed).
    WieLaden,
    // The files as they stand under their names.
    NurLesen,
};

// The pair named `personDatei`, its records in the order of the files; empty when it cannot be
// read, and then `fehler`, when given, says why. A save of the pair still running is waited
// for (PaarVorbereiten).
std::optional<TGelesenesPaar> PaarLesen(const std::string& personDatei,
                                        TLesart art = TLesart::WieLaden,
                                        TPaarfehlerbericht* fehler = nullptr);

} // namespace tabelle
