#pragma once
// Record and node types, and the one set of working state that every module shares.

#include "kern/KurzString.h"
#include "kern/SatzDatei.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

using plattform::TKurzString;

// One student.
struct TPerson {
    std::int32_t Matrikelnummer;
    TKurzString<30> Name;
    TKurzString<30> Vorname;
    TKurzString<30> StrasseHausnr;
    TKurzString<10> PLZ;
    TKurzString<30> Wohnort;
    TKurzString<30> Telefonnummer;
    TKurzString<30> EMail;
    std::uint8_t Fachrichtung; // index into FachrichtungKuerzel
    std::uint8_t Verwaltungssemester;
    std::uint8_t Fachsemester;
};
static_assert(sizeof(TPerson) == 204, "a person is held as its 204 file bytes, no padding");

// A binary64 held in 8 bytes of alignment 1, so that an exam needs no padding in memory.
// Reads and writes like a double.
class TDatum {
public:
    TDatum() = default;
    TDatum(double wert) { *this = wert; } // NOLINT: used like the double it holds
    TDatum& operator=(double wert) {
        std::memcpy(bytes_.data(), &wert, sizeof wert);
        return *this;
    }
    operator double() const { // NOLINT: used like the double it holds
        double wert;
        std::memcpy(&wert, bytes_.data(), sizeof wert);
        return wert;
    }

private:
    std::array<unsigned char, 8> bytes_;
};

// One exam result. The file image (with its filler bytes) is written field by field.
struct TKlausur {
    TKurzString<30> Fachname;
    TDatum Datum; // days since 30 December 1899
    std::uint8_t Punkte;
};
static_assert(sizeof(TKlausur) == 40, "no padding: an exam node is no larger than needed");

struct TKlausurKnoten {
    TKlausur Daten;
    TKlausurKnoten* Nachfolger;
    TKlausurKnoten* Vorgaenger;
};

struct TPersonKnoten {
    TPerson Daten;
    TKlausurKnoten* Klausuren; // head of this person's exam chain
    TPersonKnoten* Nachfolger;
    TPersonKnoten* Vorgaenger;
};

inline constexpr const char* FachrichtungKuerzel[] = {"EA", "IA", "PA", "AI", "DI",
                                                      "II", "MI", "PI", "WI"};

// The working state. Zero at program start.
extern TPersonKnoten* AktuellePerson;
extern TKlausurKnoten* AktuelleKlausur;
extern TPerson PersonPuffer;
extern TKlausur KlausurPuffer;
extern std::string Quelldatei;
extern std::string Zieldatei;
// The exam file, open only while loading or saving.
extern plattform::TSatzDatei KlausurDatei;
extern std::int32_t AnzahlNew;     // person nodes allocated since start
extern std::int32_t AnzahlDispose; // person nodes released since start

// End step of the module: releases the two file names.
void DatentypenBeenden();
