#pragma once
// What the table program's tests share: pairs written straight from records, running the
// program, and random collections the window could have produced.

#include "Datentypen.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct TTestperson {
    TPerson person;
    std::vector<TKlausur> klausuren;
};

// The person with the texts of the untouched masked fields in postcode and telephone, as the
// window stores a person entered without them.
TPerson MitLeerenMasken(TPerson person);

// The bytes a save writes for these persons in this order: each person's exams and end
// record in the exam file, the person's record in the person file.
std::string PersonenBytes(const std::vector<TTestperson>& personen);
std::string KlausurenBytes(const std::vector<TTestperson>& personen);

// Writes the pair `name` (and its ".kls") with `anhang` behind the last end record.
void PaarSchreiben(const std::string& name, const std::vector<TTestperson>& personen,
                   const std::string& anhang = {});

std::string Lesen(const std::string& name);

// Imports the persons' and the exams' CSV texts (as of the year `jahr`) and saves them as the
// pair `ziel`: no problem may be found, and the pair written must be the pair `quelle` byte for
// byte.
void CsvGibtDasPaar(const std::string& personen, const std::string& klausuren, int jahr,
                    const std::string& ziel, const std::string& quelle);
void Schreiben(const std::string& name, const std::string& inhalt);
bool Vorhanden(const std::string& name);

// Runs karteiwart-tabelle with `argumente` in `ordner`.
struct TLauf {
    int rueckgabe;
    std::string aus;
    std::string fehler;
};
TLauf Aufrufen(const std::string& ordner, const std::vector<std::string>& argumente);

// A collection of `anzahl` persons (at most 10,000) as the window could have stored it: unique
// numbers of four digits, texts of Windows-1252 characters without control characters (with
// umlauts, ß, €, quotation marks, semicolons and commas, blanks at either end, empty optional
// fields), postcodes and telephone numbers as their fields read after typing into some of
// their positions, Fachrichtung 0 to 8, semesters 0 to 20, and up to four exams per person
// (many have none) with a subject, a whole day of the years 1 to 9999 and 0 to 100 points.
// In no particular order.
std::vector<TTestperson> ZufallsSammlung(std::mt19937& zufall, std::size_t anzahl);

// UTF-8 text in Windows-1252 bytes; every character must have its byte.
std::string NachWindows1252(const std::string& utf8);
