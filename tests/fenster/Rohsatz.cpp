/*
 * Builds the raw records of the person and exam files byte by byte in QByteArrays and derives the
 * bytes the program must write back for them. Each text field is a length byte followed by its
 * capacity in characters, padded with the garbage byte Muell. Numbers and date bits are stored low
 * byte first. kanonisch copies a record, clamps each length byte to the capacity and zeroes
 * everything behind the text and in the filler. Personfelder and Datumsbits read records back for
 * comparison.
 */
#include "Rohsatz.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int PersonGroesse = 204;
constexpr int KlausurGroesse = 44;
// Exam layout: length byte at 0, characters 1 to 30, filler byte 31, date bytes 32 to 39, points
// at 40, filler 41 to 43.
constexpr TTextfeld Fachname{0, 30};
constexpr int KlausurDatum = 32;
constexpr int KlausurPunkte = 40;
constexpr char Muell = '\xEE';

// Writes the lowest byte first: wert 0x01020304 with anzahl 4 gives the bytes 04 03 02 01 from
// anfang on.
void Kleinendig(QByteArray& bytes, int anfang, std::uint64_t wert, int anzahl) {
    for (int i = 0; i < anzahl; ++i) {
        bytes[anfang + i] = static_cast<char>(wert >> (8 * i));
    }
}

// Characters beyond the capacity are dropped, and the rest of the field gets Muell. A negative
// laengenbyte writes the count of characters instead: "Ab" into a 30-byte field gives length 2,
// 'A', 'b', then 28 garbage bytes.
void Einsetzen(QByteArray& bytes, TTextfeld feld, const QByteArray& zeichen, int laengenbyte) {
    const int anzahl = std::min<int>(static_cast<int>(zeichen.size()), feld.kapazitaet);
    bytes[feld.anfang] = static_cast<char>(laengenbyte < 0 ? anzahl : laengenbyte);
    for (int i = 0; i < feld.kapazitaet; ++i) {
        bytes[feld.anfang + 1 + i] = i < anzahl ? zeichen[i] : Muell;
    }
}

void Bereinigen(QByteArray& bytes, TTextfeld feld) {
    // The length byte is read as unsigned, so 200 stays 200 and is clamped to the capacity of 30
    // rather than becoming negative.
    const int laenge =
        std::min(static_cast<int>(static_cast<unsigned char>(bytes[feld.anfang])), feld.kapazitaet);
    bytes[feld.anfang] = static_cast<char>(laenge);
    for (int i = laenge; i < feld.kapazitaet; ++i) {
        bytes[feld.anfang + 1 + i] = '\0';
    }
}

} // namespace

TRohPerson::TRohPerson(std::int32_t nummer, const QByteArray& name, const QByteArray& vorname)
    : bytes_(PersonGroesse, '\0') {
    this->nummer(nummer);
    for (const TTextfeld feld : RohPersonTexte) {
        // Every text field starts empty with length 0 and garbage behind it, before the names are
        // put in.
        Einsetzen(bytes_, feld, {}, 0);
    }
    text(RohName, name);
    text(RohVorname, vorname);
    byte(RohFachrichtung, 8);
}

TRohPerson& TRohPerson::nummer(std::int32_t wert) {
    // The uint32 cast keeps a negative number's two's-complement bytes without sign extension into
    // the 64-bit value.
    Kleinendig(bytes_, 0, static_cast<std::uint32_t>(wert), 4);
    return *this;
}

TRohPerson& TRohPerson::text(TTextfeld feld, const QByteArray& zeichen, int laengenbyte) {
    Einsetzen(bytes_, feld, zeichen, laengenbyte);
    return *this;
}

TRohPerson& TRohPerson::byte(int stelle, unsigned char wert) {
    bytes_[stelle] = static_cast<char>(wert);
    return *this;
}

// Only the text fields are cleaned; the number and the three trailing bytes are kept as they are.
QByteArray TRohPerson::kanonisch() const {
    QByteArray bytes = bytes_;
    for (const TTextfeld feld : RohPersonTexte) {
        Bereinigen(bytes, feld);
    }
    return bytes;
}

TRohKlausur::TRohKlausur(const QByteArray& fach, double datum, unsigned char punkte)
    : bytes_(KlausurGroesse, Muell) {
    Einsetzen(bytes_, Fachname, fach, -1);
    // bit_cast takes the double's bits unchanged, so any bit pattern, not just a valid date, can
    // be stored.
    datumsbits(std::bit_cast<std::uint64_t>(datum));
    bytes_[KlausurPunkte] = static_cast<char>(punkte);
}

TRohKlausur& TRohKlausur::laengenbyte(unsigned char wert) {
    // Overwrites only the length byte, so it may claim more characters than the capacity holds.
    bytes_[Fachname.anfang] = static_cast<char>(wert);
    return *this;
}

TRohKlausur& TRohKlausur::datumsbits(std::uint64_t bits) {
    Kleinendig(bytes_, KlausurDatum, bits, 8);
    return *this;
}

QByteArray TRohKlausur::kanonisch() const {
    QByteArray bytes = bytes_;
    Bereinigen(bytes, Fachname);
    // Byte 31, the filler between subject and date, is zeroed along with 41 to 43 behind the
    // points.
    bytes[31] = '\0';
    for (int i = KlausurPunkte + 1; i < KlausurGroesse; ++i) {
        bytes[i] = '\0';
    }
    return bytes;
}

QByteArray RohEndesatz() {
    QByteArray bytes(KlausurGroesse, Muell);
    // Only the first byte, the zero subject length, is defined.
    bytes[0] = '\0';
    return bytes;
}

QByteArray KanonischerEndesatz() {
    return QByteArray(KlausurGroesse, '\0');
}

std::vector<std::string> Personfelder(const QByteArray& person) {
    const auto hex = [&person](int anfang, int anzahl) {
        return person.mid(anfang, anzahl).toHex(' ').toStdString();
    };
    std::vector<std::string> felder = {"Matrikelnummer " + hex(0, 4)};
    for (const TTextfeld feld : RohPersonTexte) {
        // Each text field is its length byte plus its capacity: RohPLZ gives the 11 bytes from 97
        // on.
        felder.push_back(hex(feld.anfang, feld.kapazitaet + 1));
    }
    felder.push_back("Fachrichtung und Semester " + hex(RohFachrichtung, 3));
    return felder;
}

std::uint64_t Datumsbits(const QByteArray& klausur) {
    std::uint64_t bits = 0;
    // Reads bytes 39 down to 32, so byte 32 ends lowest: the inverse of Kleinendig.
    for (int i = 7; i >= 0; --i) {
        bits = bits << 8 | static_cast<unsigned char>(klausur[KlausurDatum + i]);
    }
    return bits;
}
