#pragma once
// The byte images of the records in the person file and the exam file. Integers are
// little-endian, the date a little-endian binary64. Filler bytes and the unused tail of every
// text field are written as zero bytes, so the same collection always gives the same bytes.
// On reading, a length byte above a field's capacity is taken as the capacity.

#include "Datentypen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t PersonSatzgroesse = 204;
inline constexpr std::size_t KlausurSatzgroesse = 44;

using TPersonBild = std::array<unsigned char, PersonSatzgroesse>;
using TKlausurBild = std::array<unsigned char, KlausurSatzgroesse>;

TPersonBild PersonBild(const TPerson& person);
TPerson PersonAusBild(const TPersonBild& bild);
// Decodes a record straight into its place, for example a node's data.
void PersonAusBild(const unsigned char* bild, TPerson& person);

TKlausurBild KlausurBild(const TKlausur& klausur);
TKlausur KlausurAusBild(const TKlausurBild& bild);
void KlausurAusBild(const unsigned char* bild, TKlausur& klausur);

// The record that closes one person's exams: an empty subject.
TKlausurBild Endesatz();
bool IstEndesatz(const TKlausurBild& bild);
bool IstEndesatz(const unsigned char* bild);

// The text fields of a person in the order of the record (Name to EMail), with the
// capacities of their types.
inline constexpr std::size_t PersonTextfelder = 7;
inline constexpr std::array<std::size_t, PersonTextfelder> PersonTextfeldKapazitaeten = {
    decltype(TPerson::Name)::kapazitaet,          decltype(TPerson::Vorname)::kapazitaet,
    decltype(TPerson::StrasseHausnr)::kapazitaet, decltype(TPerson::PLZ)::kapazitaet,
    decltype(TPerson::Wohnort)::kapazitaet,       decltype(TPerson::Telefonnummer)::kapazitaet,
    decltype(TPerson::EMail)::kapazitaet};
inline constexpr std::size_t FachnameKapazitaet = decltype(TKlausur::Fachname)::kapazitaet;

// A record as it stands in its file: decoded as the loader takes it, with the length bytes of
// its text fields as stored, which may exceed a field's capacity.
struct TPersonsatz {
    TPerson Daten;
    std::array<std::uint8_t, PersonTextfelder> Laengen;
};
struct TKlausursatz {
    TKlausur Daten;
    std::uint8_t FachnameLaenge;
    // The record that closes a person's exams.
    bool Ende() const { return FachnameLaenge == 0; }
};

// Reads the next record of the file; plattform::EEAFehler when no whole record is left.
void KlausursatzLesen(plattform::TSatzDatei& datei, TKlausursatz& satz);

// Why a pair cannot be read, and the loader's message for it.
enum class TPaarfehler { Keiner, Dateiformat, Oeffnen };
const char* PaarfehlerMeldung(TPaarfehler fehler);
void PaarfehlerMelden(TPaarfehler fehler);

// A failure to read a pair: its kind, and where and why as far as known.
struct TPaarfehlerbericht {
    TPaarfehler Art = TPaarfehler::Keiner;
    std::string Datei;    // the file concerned; empty when not known
    int Fehlernummer = 0; // the system's reason; 0 when there is none
    std::string Grund;    // in words, where the system gives none
};
// The loader's message and, in brackets, the file and the reason:
// Öffnen der Datei ist nicht möglich! (kurs.kls: Keine Berechtigung)
std::string PaarfehlerText(const TPaarfehlerbericht& bericht);

// Reads a pair record by record in the order of its files: each person record, then the
// records of that person's group in the exam file up to its end record; behind the last
// person's group, whatever records and bytes follow. `Laden` builds its list from it, the
// table program exports and checks the records as they stand.
class TPaarleser {
public:
    // `klausuren` is the exam file to read through (the loader's is KlausurDatei); the
    // caller closes it.
    explicit TPaarleser(plattform::TSatzDatei& klausuren)
        : klausuren_(klausuren) {}
    TPaarleser(const TPaarleser&) = delete;
    TPaarleser& operator=(const TPaarleser&) = delete;

    // Opens both files as the loader does: the person file must be a file whose size in
    // bytes is a whole number of records (else Dateiformat), the exam file must be a file
    // (both else Oeffnen). plattform::EEAFehler when either cannot be opened. Both are opened
    // for reading and writing, or with `nurLesen` for reading only; every byte read passes
    // into each file's checksum.
    TPaarfehler Oeffnen(const std::string& personDatei, const std::string& klausurDatei,
                        bool nurLesen = false);
    // Records in the person file; whole records in the exam file (counted on first asking).
    std::size_t Personenzahl() const { return personen_; }
    std::size_t Klausursaetze();
    // Exams the exam file can hold besides an end record for each person, from its size when
    // it was opened (0 when unknown); nothing is read or counted for it.
    std::size_t KlausurenHoechstens() const;

    // The next person record; false at the end of the person file.
    bool NaechstePerson(TPersonsatz& satz);
    // The same without decoding: the record's bytes, valid until the next read of the person
    // file; nullptr at its end.
    const unsigned char* NaechstesPersonbild();
    // The next record of the current person's group; plattform::EEAFehler when the exam file
    // ends first. The group ends with the record whose Ende() is true.
    void NaechsteKlausur(TKlausursatz& satz);
    // Places of the last records read through this reader, from 1.
    std::size_t PersonSatz() const { return personSatz_; }
    std::size_t KlausurSatz() const { return klausurSatz_; }

    // Behind the last group: the next whole record of the exam file, false when there is
    // none; then RestBytes, the bytes that make no whole record.
    bool NaechsterNachsatz(TKlausursatz& satz);
    std::size_t RestBytes();

    // The identities of both files as read, after reading the rest of the exam file (call it
    // when every record wanted has been read).
    plattform::TDateikennung PersonKennung() const { return personDatei_.Kennung(); }
    plattform::TDateikennung KlausurKennung();

    // Closes both files; plattform::EEAFehler when closing fails.
    void Schliessen();

private:
    void KlausurBytesZaehlen();

    plattform::TSatzDatei personDatei_;
    plattform::TSatzDatei& klausuren_;
    std::size_t personen_ = 0;
    std::size_t personSatz_ = 0;
    std::size_t klausurSatz_ = 0;
    std::int64_t klausurBytes_ = -1; // counted once behind the last group
    bool nurLesen_ = false;
};
