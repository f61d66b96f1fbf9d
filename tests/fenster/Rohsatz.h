#pragma once
// Records of the two data files written byte by byte, independently of the program's own byte
// images, with whatever a file may hold (length bytes above the capacity, garbage behind the
// text and in the filler), and the canonical bytes the program must write back for them: the
// length clamped to the capacity, every byte behind the text and every filler byte zero.

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

// The text fields of a person record: where each starts (its length byte) and its capacity.
struct TTextfeld {
    int anfang;
    int kapazitaet;
};
inline constexpr TTextfeld RohName{4, 30};
inline constexpr TTextfeld RohVorname{35, 30};
inline constexpr TTextfeld RohStrasseHausnr{66, 30};
inline constexpr TTextfeld RohPLZ{97, 10};
inline constexpr TTextfeld RohWohnort{108, 30};
inline constexpr TTextfeld RohTelefonnummer{139, 30};
inline constexpr TTextfeld RohEMail{170, 30};
inline constexpr TTextfeld RohPersonTexte[] = {
    RohName, RohVorname, RohStrasseHausnr, RohPLZ, RohWohnort, RohTelefonnummer, RohEMail};
inline constexpr int RohFachrichtung = 201;
inline constexpr int RohVerwaltungssemester = 202;
inline constexpr int RohFachsemester = 203;

class TRohPerson {
public:
    // Number and names; field of study 8, semesters 0, everything else empty; the unused bytes
    // of every text field hold garbage.
    TRohPerson(std::int32_t nummer, const QByteArray& name, const QByteArray& vorname = "Vorname");

    TRohPerson& nummer(std::int32_t wert);
    // Puts `zeichen` (at most the capacity) into the field and `laengenbyte` in front of them;
    // without a length byte, the number of characters.
    TRohPerson& text(TTextfeld feld, const QByteArray& zeichen, int laengenbyte = -1);
    TRohPerson& byte(int stelle, unsigned char wert);

    const QByteArray& bytes() const { return bytes_; }
    QByteArray kanonisch() const;

private:
    QByteArray bytes_;
};

class TRohKlausur {
public:
    // Subject, date and points; filler and the unused bytes of the subject hold garbage.
    TRohKlausur(const QByteArray& fach, double datum, unsigned char punkte);

    TRohKlausur& laengenbyte(unsigned char wert);
    TRohKlausur& datumsbits(std::uint64_t bits);

    const QByteArray& bytes() const { return bytes_; }
    QByteArray kanonisch() const;

private:
    QByteArray bytes_;
};

// An end record whose bytes 1 to 43 hold garbage, which no reader looks at.
QByteArray RohEndesatz();
// The end record as the program writes it.
QByteArray KanonischerEndesatz();

// The fields of a person record one by one, each as its bytes in hex, so that a failed
// comparison names the field.
std::vector<std::string> Personfelder(const QByteArray& person);

// The bits of a date as the file holds them (little-endian binary64).
std::uint64_t Datumsbits(const QByteArray& klausur);
