/*
 * Converts person and exam records between their fixed file bytes and the in-memory types, and
 * reads a pair of files through TPaarleser. Writing fills a zeroed image field by field. Reading a
 * person copies the whole record, since both layouts agree, then re-reads each text field through
 * vector masks to clamp its length and zero its tail. An exam is decoded field by field because
 * its date sits one byte later in the file than in memory. TPaarleser opens both files, then hands
 * out records in file order, counting places and the exam file's size on demand.
 */
#include "Datentypen_Dateibild.h"

#include "kern/Meldung.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Field offsets of the person record.
constexpr std::size_t PMatrikelnummer = 0;
// Each text field takes its capacity plus one length byte: Name at 4 spans 31 bytes, so Vorname
// starts at 35; PLZ at 97 spans 11, so Wohnort starts at 108.
constexpr std::size_t PName = 4;
constexpr std::size_t PVorname = 35;
constexpr std::size_t PStrasseHausnr = 66;
constexpr std::size_t PPLZ = 97;
constexpr std::size_t PWohnort = 108;
constexpr std::size_t PTelefonnummer = 139;
constexpr std::size_t PEMail = 170;
constexpr std::size_t PFachrichtung = 201;
constexpr std::size_t PVerwaltungssemester = 202;
constexpr std::size_t PFachsemester = 203;

// The text fields in the order of the record, where their length bytes stand.
constexpr std::array<std::size_t, PersonTextfelder> PTextfelder = {
    PName, PVorname, PStrasseHausnr, PPLZ, PWohnort, PTelefonnummer, PEMail};

// Field offsets of the exam record; 31 and 41 to 43 are filler.
constexpr std::size_t KFachname = 0;
// Fachname spans bytes 0 to 30, and the eight date bytes start at 32, so the points byte is 40 and
// the record ends at 44.
constexpr std::size_t KDatum = 32;
constexpr std::size_t KPunkte = 40;

// Writes the lowest byte first on any machine: 0x01020304 in four bytes becomes 04 03 02 01.
void GanzzahlSchreiben(unsigned char* feld, std::uint64_t wert, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
        feld[i] = static_cast<unsigned char>(wert >> (8 * i));
    }
}

// One load where the machine's byte order is the file's.
template <std::size_t Bytes> std::uint64_t GanzzahlLesen(const unsigned char* feld) {
    static_assert(Bytes <= sizeof(std::uint64_t));
    std::uint64_t wert = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&wert, feld, Bytes);
    } else {
        for (std::size_t i = 0; i < Bytes; ++i) {
            wert |= static_cast<std::uint64_t>(feld[i]) << (8 * i);
        }
    }
    return wert;
}

// Only the significant characters are written; the rest of the field stays zero.
template <std::uint8_t K>
void TextSchreiben(unsigned char* feld, const plattform::TKurzString<K>& text) {
    // The length byte is the text's own size; both callers start from a value-initialised image,
    // so everything past the characters stays zero.
    const auto zeichen = text.text();
    feld[0] = static_cast<unsigned char>(zeichen.size());
    std::copy(zeichen.begin(), zeichen.end(), feld + 1);
}

// Sixteen bytes in a vector register (g++ and clang++ vector extension).
using TReihe = unsigned char __attribute__((vector_size(16)));

// Lane i of a text field whose length byte says l is kept when i <= l: the length byte and
// the characters it counts.
constexpr auto Behalten = [] {
    std::array<std::array<unsigned char, 32>, 32> maske{};
    for (std::size_t l = 0; l < maske.size(); ++l) {
        // Row l starts with l + 1 bytes of 0xFF and is zero after them: row 3 keeps lanes 0 to 3,
        // and row 31 keeps the whole row.
        std::fill_n(maske[l].begin(), l + 1, 0xFF);
    }
    return maske;
}();

// A text field read from its record: a length byte above the capacity is taken as the
// capacity, and the characters behind the length are zero, as a field set in memory has them.
// The field is masked in registers, sixteen lanes at a time (two overlapping halves for a
// longer field), where zeroing the tail took a call per field.
template <std::size_t Versatz, std::size_t Satzgroesse, std::uint8_t K>
void TextLesen(const unsigned char* bild, plattform::TKurzString<K>& text) {
    constexpr std::size_t Feld = K + 1u;
    static_assert(sizeof text == Feld && Feld <= 2 * sizeof(TReihe) && K < Behalten.size());
    // Even the eleven-byte PLZ field is loaded as a whole sixteen-byte lane, so the record must
    // reach sixteen bytes past the offset: 97 + 16 = 113, within 204.
    static_assert(Versatz + std::max(Feld, sizeof(TReihe)) <= Satzgroesse);
    // Clamps the stored length to the capacity, so the mask row is at most K; a stored 40 in a
    // field of capacity 30 selects row 30, which keeps all 31 bytes.
    const auto laenge = static_cast<unsigned char>(std::min<unsigned>(bild[Versatz], K));
    const unsigned char* const maske = Behalten[laenge].data();
    auto* const ziel = reinterpret_cast<unsigned char*>(&text);
    TReihe vorn;
    TReihe m;
    std::memcpy(&vorn, bild + Versatz, sizeof vorn);
    std::memcpy(&m, maske, sizeof m);
    vorn &= m;
    // For capacity 30 the field is 31 bytes: the front covers lanes 0 to 15 and the back covers 15
    // to 30. Both halves take their mask from the same offsets, so the shared lane 15 gets the
    // same value from either store.
    if constexpr (Feld > sizeof(TReihe)) {
        constexpr std::size_t HintenAb = Feld - sizeof(TReihe);
        TReihe hinten;
        std::memcpy(&hinten, bild + Versatz + HintenAb, sizeof hinten);
        std::memcpy(&m, maske + HintenAb, sizeof m);
        hinten &= m;
        std::memcpy(ziel + HintenAb, &hinten, sizeof hinten);
        std::memcpy(ziel, &vorn, sizeof vorn);
    } else {
        std::memcpy(ziel, &vorn, Feld);
    }
    // A length byte above the capacity: the capacity, set in memory rather than in a lane.
    if (laenge != bild[Versatz]) [[unlikely]] {
        // The kept lane still holds the stored length, for example 40, so it is replaced by the
        // clamped one, 30.
        ziel[0] = laenge;
    }
}

} // namespace

TPersonBild PersonBild(const TPerson& person) {
    TPersonBild bild{};
    // The number goes through uint32, so a negative one is stored in two's complement: -1 becomes
    // FF FF FF FF.
    GanzzahlSchreiben(bild.data() + PMatrikelnummer,
                      static_cast<std::uint32_t>(person.Matrikelnummer), 4);
    TextSchreiben(bild.data() + PName, person.Name);
    TextSchreiben(bild.data() + PVorname, person.Vorname);
    TextSchreiben(bild.data() + PStrasseHausnr, person.StrasseHausnr);
    TextSchreiben(bild.data() + PPLZ, person.PLZ);
    TextSchreiben(bild.data() + PWohnort, person.Wohnort);
    TextSchreiben(bild.data() + PTelefonnummer, person.Telefonnummer);
    TextSchreiben(bild.data() + PEMail, person.EMail);
    bild[PFachrichtung] = person.Fachrichtung;
    bild[PVerwaltungssemester] = person.Verwaltungssemester;
    bild[PFachsemester] = person.Fachsemester;
    return bild;
}

// In memory a person is its record: the same fields at the same offsets, no padding.
static_assert(offsetof(TPerson, Name) == PName && offsetof(TPerson, Vorname) == PVorname &&
              offsetof(TPerson, StrasseHausnr) == PStrasseHausnr &&
              offsetof(TPerson, PLZ) == PPLZ && offsetof(TPerson, Wohnort) == PWohnort &&
              offsetof(TPerson, Telefonnummer) == PTelefonnummer &&
              offsetof(TPerson, EMail) == PEMail &&
              offsetof(TPerson, Fachrichtung) == PFachrichtung &&
              offsetof(TPerson, Verwaltungssemester) == PVerwaltungssemester &&
              offsetof(TPerson, Fachsemester) == PFachsemester);
static_assert(offsetof(TKlausur, Fachname) == KFachname);

void PersonAusBild(const unsigned char* bild, TPerson& person) {
    // One copy fills every field, since the static assertions above tie the layouts together. On
    // little-endian machines the number and the three trailing bytes are then already right, and
    // only the text fields need redoing.
    std::memcpy(&person, bild, PersonSatzgroesse);
    if constexpr (std::endian::native != std::endian::little) {
        person.Matrikelnummer = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(GanzzahlLesen<4>(bild + PMatrikelnummer)));
    }
    TextLesen<PName, PersonSatzgroesse>(bild, person.Name);
    TextLesen<PVorname, PersonSatzgroesse>(bild, person.Vorname);
    TextLesen<PStrasseHausnr, PersonSatzgroesse>(bild, person.StrasseHausnr);
    TextLesen<PPLZ, PersonSatzgroesse>(bild, person.PLZ);
    TextLesen<PWohnort, PersonSatzgroesse>(bild, person.Wohnort);
    TextLesen<PTelefonnummer, PersonSatzgroesse>(bild, person.Telefonnummer);
    TextLesen<PEMail, PersonSatzgroesse>(bild, person.EMail);
}

TPerson PersonAusBild(const TPersonBild& bild) {
    TPerson person;
    PersonAusBild(bild.data(), person);
    return person;
}

TKlausurBild KlausurBild(const TKlausur& klausur) {
    TKlausurBild bild{};
    TextSchreiben(bild.data() + KFachname, klausur.Fachname);
    // The date's bit pattern goes out as eight little-endian bytes at 32; filler byte 31 and bytes
    // 41 to 43 stay zero.
    GanzzahlSchreiben(bild.data() + KDatum,
                      std::bit_cast<std::uint64_t>(static_cast<double>(klausur.Datum)), 8);
    bild[KPunkte] = klausur.Punkte;
    return bild;
}

void KlausurAusBild(const unsigned char* bild, TKlausur& klausur) {
    // This is not one copy as for a person: in memory the date sits at 31 and the points at 39, in
    // the file at 32 and 40.
    TextLesen<KFachname, KlausurSatzgroesse>(bild, klausur.Fachname);
    klausur.Datum = std::bit_cast<double>(GanzzahlLesen<8>(bild + KDatum));
    klausur.Punkte = bild[KPunkte];
}

TKlausur KlausurAusBild(const TKlausurBild& bild) {
    TKlausur klausur;
    KlausurAusBild(bild.data(), klausur);
    return klausur;
}

TKlausurBild Endesatz() {
    return TKlausurBild{};
}

bool IstEndesatz(const unsigned char* bild) {
    // Only the length byte decides: a record with length 0 ends the group, whatever its other
    // bytes hold.
    return bild[KFachname] == 0;
}

bool IstEndesatz(const TKlausurBild& bild) {
    return IstEndesatz(bild.data());
}

TPersonKnoten::TPersonKnoten(TSatzbild bild)
    : Nachfolger(nullptr)
    , Vorgaenger(nullptr)
    , Klausuren(nullptr) {
    PersonAusBild(bild.Bytes, Daten);
}

TKlausurKnoten::TKlausurKnoten(TSatzbild bild)
    : Nachfolger(nullptr)
    , Vorgaenger(nullptr) {
    KlausurAusBild(bild.Bytes, Daten);
}

void KlausursatzLesen(plattform::TSatzDatei& datei, TKlausursatz& satz) {
    const unsigned char* bild = datei.Lesen().data();
    KlausurAusBild(bild, satz.Daten);
    // The raw length byte is kept beside the decoded record: a stored 40 reads as 30 characters in
    // Daten, but FachnameLaenge stays 40, and 0 marks the end record.
    satz.FachnameLaenge = bild[KFachname];
}

const char* PaarfehlerMeldung(TPaarfehler fehler) {
    switch (fehler) {
    case TPaarfehler::Keiner:
        return "";
    case TPaarfehler::Dateiformat:
        return "Die Datei paßt nicht zum Dateiformat!";
    case TPaarfehler::Oeffnen:
        break;
    }
    return "Öffnen der Datei ist nicht möglich!";
}

void PaarfehlerMelden(TPaarfehler fehler) {
    if (fehler != TPaarfehler::Keiner) {
        plattform::MeldungZeigen(PaarfehlerMeldung(fehler));
    }
}

std::string PaarfehlerText(const TPaarfehlerbericht& bericht) {
    std::string text = PaarfehlerMeldung(bericht.Art);
    // The reason in words wins; failing that, the system's text for the error number; failing
    // that, none.
    const std::string grund = !bericht.Grund.empty()      ? bericht.Grund
                              : bericht.Fehlernummer != 0 ? std::strerror(bericht.Fehlernummer)
                                                          : std::string();
    // Brackets appear only when there is a file or a reason, and the colon only when there are
    // both: a file alone gives "(kurs.kls)".
    if (!grund.empty() || !bericht.Datei.empty()) {
        text += " (";
        text += bericht.Datei;
        text += bericht.Datei.empty() || grund.empty() ? "" : ": ";
        text += grund;
        text += ")";
    }
    return text;
}

TPaarfehler TPaarleser::Oeffnen(const std::string& personDatei, const std::string& klausurDatei,
                                bool nurLesen) {
    nurLesen_ = nurLesen;
    const auto oeffnen = [nurLesen](plattform::TSatzDatei& datei, std::size_t satzgroesse) {
        if (nurLesen) {
            datei.OeffnenZumLesen(satzgroesse);
        } else {
            datei.Oeffnen(satzgroesse);
        }
        datei.PruefsummeMitfuehren();
    };
    personDatei_.Zuordnen(personDatei);
    // The size in bytes first, through a record size of one byte.
    oeffnen(personDatei_, 1);
    // Some names that are not files open all the same (a device, a pipe).
    if (!plattform::DateiVorhanden(personDatei)) {
        return TPaarfehler::Oeffnen;
    }
    const std::int64_t bytes = personDatei_.Groesse();
    // Example: 408 bytes are two persons; 410 bytes leave 2 over and give Dateiformat.
    if (bytes % static_cast<std::int64_t>(PersonSatzgroesse) != 0) {
        return TPaarfehler::Dateiformat;
    }
    personDatei_.Schliessen();
    oeffnen(personDatei_, PersonSatzgroesse);
    personen_ = static_cast<std::size_t>(bytes) / PersonSatzgroesse;

    klausuren_.Zuordnen(klausurDatei);
    oeffnen(klausuren_, KlausurSatzgroesse);
    if (!plattform::DateiVorhanden(klausurDatei)) {
        return TPaarfehler::Oeffnen;
    }
    return TPaarfehler::Keiner;
}

bool TPaarleser::NaechstePerson(TPersonsatz& satz) {
    const unsigned char* bild = NaechstesPersonbild();
    if (bild == nullptr) {
        return false;
    }
    PersonAusBild(bild, satz.Daten);
    // Laengen takes each text field's length byte as stored, before PersonAusBild clamps it.
    for (std::size_t f = 0; f < PTextfelder.size(); ++f) {
        satz.Laengen[f] = bild[PTextfelder[f]];
    }
    return true;
}

const unsigned char* TPaarleser::NaechstesPersonbild() {
    if (personDatei_.Ende()) {
        return nullptr;
    }
    const unsigned char* bild = personDatei_.Lesen().data();
    ++personSatz_;
    return bild;
}

void TPaarleser::NaechsteKlausur(TKlausursatz& satz) {
    KlausursatzLesen(klausuren_, satz);
    ++klausurSatz_;
}

void TPaarleser::KlausurBytesZaehlen() {
    if (klausurBytes_ >= 0) {
        return;
    }
    // A separate handle with one-byte records gives the size in bytes and leaves klausuren_ and
    // its position alone.
    plattform::TSatzDatei bytes;
    bytes.Zuordnen(klausuren_.Name());
    if (nurLesen_) {
        bytes.OeffnenZumLesen(1);
    } else {
        bytes.Oeffnen(1);
    }
    klausurBytes_ = bytes.Groesse();
    bytes.Schliessen();
}

std::size_t TPaarleser::KlausurenHoechstens() const {
    const std::int64_t bytes = klausuren_.BytesBeimOeffnen();
    // A negative size means unknown and counts as none, and each person needs one end record: 440
    // bytes are 10 records, and with 3 persons 7 remain.
    const std::size_t saetze = bytes < 0 ? 0 : static_cast<std::size_t>(bytes) / KlausurSatzgroesse;
    return saetze > personen_ ? saetze - personen_ : 0;
}

std::size_t TPaarleser::Klausursaetze() {
    KlausurBytesZaehlen();
    // Only whole records count: 450 bytes give 10, and RestBytes reports the 10 bytes left over.
    return static_cast<std::size_t>(klausurBytes_) / KlausurSatzgroesse;
}

bool TPaarleser::NaechsterNachsatz(TKlausursatz& satz) {
    // klausurSatz_ counts every exam record read so far, group records included, so this continues
    // where the last group ended.
    if (klausurSatz_ >= Klausursaetze()) {
        return false;
    }
    NaechsteKlausur(satz);
    return true;
}

std::size_t TPaarleser::RestBytes() {
    KlausurBytesZaehlen();
    return static_cast<std::size_t>(klausurBytes_) % KlausurSatzgroesse;
}

plattform::TDateikennung TPaarleser::KlausurKennung() {
    klausuren_.BisZumEndeLesen();
    return klausuren_.Kennung();
}

void TPaarleser::Schliessen() {
    personDatei_.Schliessen();
    klausuren_.Schliessen();
}
