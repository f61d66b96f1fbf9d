#pragma once
// Record and node types, and the one set of working state that every module shares.

#include "kern/Dateikennung.h"
#include "kern/Knotenspeicher.h"
#include "kern/KurzString.h"
#include "kern/SatzDatei.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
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

// A record as it stands in its file. A node made from it decodes it in place, unlinked (the
// loader's way: no copy of the record between the file's bytes and the node).
struct TSatzbild {
    const unsigned char* Bytes;
};

// The links come first in both node types, so that walking a list and looking at a node's
// number or name touch one cache line. Nodes come from the node storage of their type
// (Datentypen_Knoten.cpp), one at a time as ever.
struct TKlausurKnoten {
    TKlausurKnoten(const TKlausur& daten, TKlausurKnoten* nachfolger, TKlausurKnoten* vorgaenger)
        : Nachfolger(nachfolger)
        , Vorgaenger(vorgaenger)
        , Daten(daten) {}
    explicit TKlausurKnoten(TSatzbild bild); // with the record images

    static void* operator new(std::size_t groesse);
    static void operator delete(void* knoten) noexcept;

    TKlausurKnoten* Nachfolger;
    TKlausurKnoten* Vorgaenger;
    TKlausur Daten;
};

struct TPersonKnoten {
    TPersonKnoten(const TPerson& daten, TKlausurKnoten* klausuren, TPersonKnoten* nachfolger,
                  TPersonKnoten* vorgaenger)
        : Nachfolger(nachfolger)
        , Vorgaenger(vorgaenger)
        , Klausuren(klausuren)
        , Daten(daten) {}
    explicit TPersonKnoten(TSatzbild bild); // with the record images

    static void* operator new(std::size_t groesse);
    static void operator delete(void* knoten) noexcept;

    TPersonKnoten* Nachfolger;
    TPersonKnoten* Vorgaenger;
    TKlausurKnoten* Klausuren; // head of this person's exam chain
    TPerson Daten;
};

inline constexpr const char* FachrichtungKuerzel[] = {"EA", "IA", "PA", "AI", "DI",
                                                      "II", "MI", "PI", "WI"};
// "WI", the last code: what a person entered without choosing one gets.
inline constexpr std::uint8_t LetzteFachrichtung = std::size(FachrichtungKuerzel) - 1;

// A buffer counts as empty when its name field is; marking it empty clears only that length.
inline void LeerMarkieren(TPerson& person) {
    person.Name.leeren();
}
inline void LeerMarkieren(TKlausur& klausur) {
    klausur.Fachname.leeren();
}

// Whether the current node of a list has a predecessor and a successor.
struct TNachbarn {
    bool Vorgaenger;
    bool Nachfolger;
};

// The pair of files a collection came from or last went to, as it was then.
struct TPaarkennung {
    std::string PersonDatei;  // absolute, links resolved; empty when there is none
    std::string KlausurDatei; // likewise
    plattform::TDateikennung Personen;
    plattform::TDateikennung Klausuren;

    bool Bekannt() const { return !PersonDatei.empty(); }
};

// A collection: persons with their exams, as a list reached through any of its nodes, and
// the pair it came from or last went to. Storage reads and writes collections (Sammlung.h);
// the working state holds one.
struct TSammlung {
    TPersonKnoten* Person = nullptr; // any node of the list; null exactly when it is empty
    TPaarkennung Paar;
};

// The working state. Zero at program start.
// The window's collection; its node is the cursor of the person list.
extern TSammlung Sammlung;
inline constexpr TPersonKnoten*& AktuellePerson = Sammlung.Person;
extern TKlausurKnoten* AktuelleKlausur;
extern TPerson PersonPuffer;
extern TKlausur KlausurPuffer;
extern std::string Quelldatei;
extern std::string Zieldatei;
// The exam file, open only while loading or saving.
extern plattform::TSatzDatei KlausurDatei;
extern std::int32_t AnzahlNew;     // person nodes allocated since start
extern std::int32_t AnzahlDispose; // person nodes released since start
// The pair this program holds locked (its lock file's pair); empty when none.
extern std::string GesperrtesPaar;
// Where the nodes of each type live.
extern plattform::TKnotenspeicher Personenknotenspeicher;
extern plattform::TKnotenspeicher Klausurknotenspeicher;

// End step of the module: releases the two file names.
void DatentypenBeenden();
