#pragma once
// The person list, reached only through AktuellePerson, and its sorting. Operations take
// no list argument, report no errors and do not test their preconditions.

#include "Datentypen.h"

#include <cstdint>
#include <string>
#include <string_view>

bool ListeLeer();
void ZumAnfang();
void PersonLesen();
void PersonSchreiben();
TNachbarn PersonNachbarn();
void NaechstePerson();
void VorherigePerson();
bool PersonSuchen(std::int32_t matrikelnummer, bool positionBehalten);
void PersonEinordnen(TPerson person);
void PersonEinfuegen();
void PersonLoeschen();
void ListeLeeren();

// Loads the pair named by Quelldatei; saves the list under Zieldatei. Both show their own
// messages and return whether the whole pair was read or written. A failure changes nothing:
// a failed load leaves the list, cursors and buffers as they were, a failed save leaves the
// files on disk as they were. Both work through the collection's storage (Sammlung.h); the
// collection remembers the pair it came from or last went to.
bool Laden();
bool Speichern();
// As Speichern, but neither file of the pair may exist yet: a file created under either name
// while the save runs is never replaced, and the save fails.
bool NeuSpeichern();

// The window's part in sharing a pair with other windows and programs. A window holds a lock
// on the pair its collection came from or last went to (a note beside it, kern/Sperre.h).
// Before Laden: true when the pair of Quelldatei may be loaded: nobody else has it open, or the
// user chose "Trotzdem laden".
bool LadenErlaubt();
// Before Speichern: true when the collection may be written under Zieldatei: onto its own pair
// when that is unchanged on disk since it was read or written, or the user chose "Trotzdem
// speichern"; onto another pair when nobody else has it open, or the user chose so.
bool SpeichernErlaubt();
// After a successful Laden or Speichern: the program holds the lock of that pair and no other.
void SperreNachLaden();
void SperreNachSpeichern();
// End step of the module: gives up the lock.
void ZeigeroperationenBeenden();

// Sort key of a family name (Windows-1252 bytes): a-z upper-cased, the accented capitals
// of the table folded to their base letter, ß spelled "SS". Compared as unsigned bytes.
std::string Normalisieren(std::string_view text);
// Compares the keys of two names without building them: <0, 0 or >0.
int NamenVergleichen(std::string_view a, std::string_view b);
// Exchanges the current node with its successor, which must exist.
void Tauschen();
// 0 sorts by Matrikelnummer, any other value by Name. The current node stays current.
void Sortieren(std::uint8_t modus);

inline constexpr std::uint8_t SortierungMatrikelnummer = 0;
inline constexpr std::uint8_t SortierungName = 1;
