/*
 * Checks the fixed-size binary records for persons and exams byte by byte. PersonBild and
 * KlausurBild turn a TPerson or TKlausur into a 204- or 44-byte image, and PersonAusBild and
 * KlausurAusBild read one back. Endesatz and IstEndesatz make and recognise the empty exam record,
 * and KlsDateiname derives the exam file's name from the person file's name. Each text field is a
 * length byte followed by a fixed number of character bytes, and numbers are little-endian. The
 * tests require equal data to give equal bytes, a length byte above the capacity to be clamped on
 * reading, and canonical images to survive a read and a write unchanged.
 */
#include "Datentypen.h"
#include "Datentypen_Dateibild.h"
#include "UKlausur.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using TBytes = std::vector<unsigned char>;

// Copies a fixed-size image into a vector, so that gtest compares and prints both sides the same
// way as the expected bytes.
template <std::size_t N> TBytes Bytes(const std::array<unsigned char, N>& bild) {
    return {bild.begin(), bild.end()};
}

// Overwrites bytes starting at offset `an`. There is no bounds check, so the caller must keep `an`
// plus the count within `ziel`.
void Setzen(TBytes& ziel, std::size_t an, std::initializer_list<unsigned char> bytes) {
    std::copy(bytes.begin(), bytes.end(), ziel.begin() + static_cast<std::ptrdiff_t>(an));
}

// Writes one text field as the record stores it: a length byte at `an`, then the characters. The
// bytes behind the text stay as they were, which is zero in a fresh expected buffer.
void TextSetzen(TBytes& ziel, std::size_t an, std::string_view text) {
    ziel[an] = static_cast<unsigned char>(text.size());
    std::copy(text.begin(), text.end(), ziel.begin() + static_cast<std::ptrdiff_t>(an + 1));
}

// Sets every field to a distinct value, each text shorter than its capacity, so that a field
// written at the wrong offset or with the wrong length shows up in the byte comparison.
TPerson VollePerson() {
    TPerson p{};
    p.Matrikelnummer = 1234;
    p.Name.setzen("M\xFCller");
    p.Vorname.setzen("Anna");
    p.StrasseHausnr.setzen("Hauptstr. 5");
    p.PLZ.setzen("D-50667");
    p.Wohnort.setzen("K\xF6ln");
    p.Telefonnummer.setzen("0221 123456");
    p.EMail.setzen("anna@example.de");
    p.Fachrichtung = 3;
    p.Verwaltungssemester = 5;
    p.Fachsemester = 7;
    return p;
}

TEST(Dateiformat, PersonsatzByteFuerByte) {
    // The layout is a 4-byte number at 0, then six text fields of 1+30 bytes and PLZ of 1+10
    // bytes. For example, Name covers 4..34 and PLZ covers 97..107. EMail ends at 200, leaving
    // 201..203 for the three one-byte numbers, 204 in all.
    TBytes erwartet(204, 0);
    Setzen(erwartet, 0, {0xd2, 0x04, 0x00, 0x00});
    TextSetzen(erwartet, 4, "M\xFCller");
    TextSetzen(erwartet, 35, "Anna");
    TextSetzen(erwartet, 66, "Hauptstr. 5");
    TextSetzen(erwartet, 97, "D-50667");
    TextSetzen(erwartet, 108, "K\xF6ln");
    TextSetzen(erwartet, 139, "0221 123456");
    TextSetzen(erwartet, 170, "anna@example.de");
    // Fachrichtung, Verwaltungssemester and Fachsemester each take a single byte.
    Setzen(erwartet, 201, {3, 5, 7});

    EXPECT_EQ(Bytes(PersonBild(VollePerson())), erwartet);
}

TEST(Dateiformat, KlausursatzByteFuerByte) {
    // The exam layout is the Fachname field at 0..30, a filler byte at 31, the 8-byte Datum at
    // 32..39, Punkte at 40 and filler at 41..43.
    TBytes erwartet(44, 0);
    TextSetzen(erwartet, 0, "Mathematik");
    Setzen(erwartet, 32, {0x00, 0x00, 0x00, 0x00, 0xc0, 0xd5, 0xe1, 0x40}); // 1 January 2000
    erwartet[40] = 87;

    TKlausur k{};
    k.Fachname.setzen("Mathematik");
    k.Datum = 36526.0;
    k.Punkte = 87;
    EXPECT_EQ(Bytes(KlausurBild(k)), erwartet);
}

// Each case is checked both as written bytes and after a round trip. The minimum is spelled
// -2147483647 - 1 because 2147483648 does not fit an int literal.
TEST(Dateiformat, NegativeUndGrosseGanzzahlenLittleEndian) {
    struct Fall {
        std::int32_t nummer;
        TBytes bytes;
    };
    const std::vector<Fall> faelle = {
        {1234, {0xd2, 0x04, 0x00, 0x00}},
        {-1, {0xff, 0xff, 0xff, 0xff}},
        {-2147483647 - 1, {0x00, 0x00, 0x00, 0x80}},
        {2147483647, {0xff, 0xff, 0xff, 0x7f}},
        {0x01020304, {0x04, 0x03, 0x02, 0x01}},
    };
    for (const auto& f : faelle) {
        TPerson p = VollePerson();
        p.Matrikelnummer = f.nummer;
        const auto bild = PersonBild(p);
        EXPECT_EQ(TBytes(bild.begin(), bild.begin() + 4), f.bytes) << f.nummer;
        EXPECT_EQ(PersonAusBild(bild).Matrikelnummer, f.nummer);
    }
}

TEST(Dateiformat, AlteBytesHinterDerLaengeWerdenAlsNullGeschrieben) {
    // A shorter value leaves the old characters in memory; the file must not show them, so
    // that the same collection always gives the same bytes.
    TPerson mitResten = VollePerson();
    // Setting a long value and then a short one leaves the tail of the long one behind the new
    // length in memory.
    mitResten.Name.setzen("Langer Familienname mit Resten");
    mitResten.Name.setzen("M\xFCller");
    mitResten.EMail.setzen("eine.sehr.lange.adresse@example");
    mitResten.EMail.setzen("anna@example.de");
    EXPECT_EQ(Bytes(PersonBild(mitResten)), Bytes(PersonBild(VollePerson())));

    TKlausur k{};
    k.Fachname.setzen("Betriebswirtschaftslehre II");
    k.Fachname.setzen("BWL");
    k.Datum = 40000.0;
    const auto bild = KlausurBild(k);
    // After a 3-character name, bytes 4..31 must all be zero, covering the stale characters and
    // the filler byte.
    EXPECT_EQ(TBytes(bild.begin() + 4, bild.begin() + 32), TBytes(28, 0));
    EXPECT_EQ(bild[31], 0) << "Füllbyte";
    EXPECT_EQ(TBytes(bild.begin() + 41, bild.end()), TBytes(3, 0)) << "Füllbytes";
}

TEST(Dateiformat, EndesatzIstLeerUndNurDasLaengenbyteZaehlt) {
    // The end record is 44 zero bytes.
    EXPECT_EQ(Bytes(Endesatz()), TBytes(44, 0));
    EXPECT_TRUE(IstEndesatz(Endesatz()));

    // Filling with 0xAB shows that IstEndesatz decides on byte 0 alone, the Fachname length byte.
    TKlausurBild bild{};
    bild.fill(0xAB);
    bild[0] = 0;
    EXPECT_TRUE(IstEndesatz(bild)) << "Bytes 1 bis 43 sind bedeutungslos";
    bild[0] = 1;
    EXPECT_FALSE(IstEndesatz(bild));
}

// For each text field, length bytes of capacity, capacity+1, 200 and 255 must all read back as
// exactly the capacity.
TEST(Dateiformat, LaengenbyteUeberDerKapazitaetLiestNieUeberDasFeld) {
    // The length as stored in the record and the characters it covers.
    struct Feld {
        const char* name;
        std::size_t an;
        std::size_t kapazitaet;
        std::function<std::pair<std::size_t, std::string>(const TPerson&)> gelesen;
    };
    // Takes at most Zeichen.size() characters, so the check itself never reads past the array even
    // when the stored length is not clamped. A wrong length still shows in the first element of
    // the pair.
    const auto Von = [](const auto& s) {
        return std::pair<std::size_t, std::string>{
            s.Laenge,
            std::string(s.Zeichen.data(), std::min<std::size_t>(s.Laenge, s.Zeichen.size()))};
    };
    const std::vector<Feld> felder = {
        {"Name", 4, 30, [&](const TPerson& p) { return Von(p.Name); }},
        {"Vorname", 35, 30, [&](const TPerson& p) { return Von(p.Vorname); }},
        {"StrasseHausnr", 66, 30, [&](const TPerson& p) { return Von(p.StrasseHausnr); }},
        {"PLZ", 97, 10, [&](const TPerson& p) { return Von(p.PLZ); }},
        {"Wohnort", 108, 30, [&](const TPerson& p) { return Von(p.Wohnort); }},
        {"Telefonnummer", 139, 30, [&](const TPerson& p) { return Von(p.Telefonnummer); }},
        {"EMail", 170, 30, [&](const TPerson& p) { return Von(p.EMail); }},
    };
    for (const auto& feld : felder) {
        for (const unsigned laengenbyte : {feld.kapazitaet, feld.kapazitaet + 1, 200ul, 255ul}) {
            SCOPED_TRACE(std::string(feld.name) + ", Längenbyte " + std::to_string(laengenbyte));
            // Everything outside the field reads 'Z': any of it in the text would be a read
            // past the field.
            TPersonBild bild{};
            // The record is filled with 'Z' and the field's own capacity with 'a'. A text
            // containing any 'Z' therefore means that characters were taken from outside the
            // field.
            bild.fill('Z');
            bild[feld.an] = static_cast<unsigned char>(laengenbyte);
            std::fill_n(bild.begin() + static_cast<std::ptrdiff_t>(feld.an + 1), feld.kapazitaet,
                        'a');
            const TPerson p = PersonAusBild(bild);
            EXPECT_EQ(feld.gelesen(p),
                      std::make_pair(feld.kapazitaet, std::string(feld.kapazitaet, 'a')));
            // Written again, the clamped length is what the file gets.
            EXPECT_EQ(PersonBild(p)[feld.an], feld.kapazitaet);
        }
    }

    // Same check for the exam's only text field, with capacity 30 and the largest possible length
    // byte.
    TKlausurBild bild{};
    bild.fill('Z');
    bild[0] = 255;
    std::fill_n(bild.begin() + 1, 30, 'a');
    const TKlausur k = KlausurAusBild(bild);
    EXPECT_EQ(k.Fachname.Laenge, 30);
    EXPECT_EQ(k.Fachname.text(), std::string(30, 'a'));
    // Written again, the clamped length is what the file gets.
    EXPECT_EQ(KlausurBild(k)[0], 30);
}

TEST(Dateiformat, HinterDerLaengeStehenImSpeicherNullen) {
    // Each length of each text field, in a record otherwise full of 'Z': the field in memory
    // holds the length and the characters it counts, in order, and zeros behind them.
    const auto Erwartet = [](std::size_t laenge, std::size_t kapazitaet) {
        // Builds the expected field in memory. For a length of 3 and a capacity of 10 this is 3,
        // 'b', 'c', 'd' followed by seven zeros.
        TBytes feld(kapazitaet + 1, 0);
        feld[0] = static_cast<unsigned char>(laenge);
        for (std::size_t i = 1; i <= laenge; ++i) {
            // Using 'a' + i % 26 gives each position its own letter, so characters shifted by one
            // place would not match.
            feld[i] = static_cast<unsigned char>('a' + i % 26);
        }
        return feld;
    };
    const auto Fuellen = [](auto& bild, std::size_t an, std::size_t laenge,
                            std::size_t kapazitaet) {
        bild.fill('Z');
        bild[an] = static_cast<unsigned char>(laenge);
        // Positions past the length hold 'Z' in the image, so only zero-filling on reading can
        // produce the expected zeros.
        for (std::size_t i = 1; i <= kapazitaet; ++i) {
            bild[an + i] = i <= laenge ? static_cast<unsigned char>('a' + i % 26) : 'Z';
        }
    };
    struct Feld {
        const char* name;
        std::size_t an; // in the record and, the same, in TPerson
        std::size_t kapazitaet;
    };
    for (const Feld& feld : std::vector<Feld>{{"Name", 4, 30},
                                              {"Vorname", 35, 30},
                                              {"StrasseHausnr", 66, 30},
                                              {"PLZ", 97, 10},
                                              {"Wohnort", 108, 30},
                                              {"Telefonnummer", 139, 30},
                                              {"EMail", 170, 30}}) {
        // Runs every length from 0 through the full capacity, including the empty and the full
        // field.
        for (std::size_t laenge = 0; laenge <= feld.kapazitaet; ++laenge) {
            SCOPED_TRACE(std::string(feld.name) + ", Länge " + std::to_string(laenge));
            TPersonBild bild{};
            Fuellen(bild, feld.an, laenge, feld.kapazitaet);
            const TPerson p = PersonAusBild(bild);
            // Reads the field straight out of TPerson's memory at the record's offset. This relies
            // on TPerson placing each field at the same offset as the record.
            const auto* speicher = reinterpret_cast<const unsigned char*>(&p) + feld.an;
            EXPECT_EQ(TBytes(speicher, speicher + feld.kapazitaet + 1),
                      Erwartet(laenge, feld.kapazitaet));
        }
    }
    for (std::size_t laenge = 0; laenge <= 30; ++laenge) {
        SCOPED_TRACE("Fachname, Länge " + std::to_string(laenge));
        TKlausurBild bild{};
        Fuellen(bild, 0, laenge, 30);
        const TKlausur k = KlausurAusBild(bild);
        const auto* speicher = reinterpret_cast<const unsigned char*>(&k.Fachname);
        EXPECT_EQ(TBytes(speicher, speicher + 31), Erwartet(laenge, 30));
    }
}

TEST(Dateiformat, WerteAusserhalbDerFensterbereicheBleibenErhalten) {
    // Stores numbers far above everyday values and expects them back unchanged, so neither writing
    // nor reading may clamp them.
    TPerson p = VollePerson();
    p.Fachrichtung = 255;
    p.Verwaltungssemester = 200;
    p.Fachsemester = 21;
    const TPerson zurueck = PersonAusBild(PersonBild(p));
    EXPECT_EQ(zurueck.Fachrichtung, 255);
    EXPECT_EQ(zurueck.Verwaltungssemester, 200);
    EXPECT_EQ(zurueck.Fachsemester, 21);
}

TEST(Dateiformat, JedesKanonischeBildKommtUnveraendertZurueck) {
    // Full fields of high Windows-1252 bytes, extreme numbers and odd dates: reading and
    // writing again must give the same bytes.
    TPersonBild person{};
    // Filling with 0xFF and setting every length byte to its full capacity leaves no byte outside
    // a counted length. Every byte of this image therefore carries meaning and must come back.
    std::fill(person.begin(), person.end(), 0xFF);
    for (const std::size_t an : {4u, 35u, 66u, 108u, 139u, 170u}) {
        person[an] = 30;
    }
    person[97] = 10;
    EXPECT_EQ(PersonBild(PersonAusBild(person)), person);

    // Datum bit patterns that must pass through unchanged: NaNs with payloads, infinity, negative
    // zero, the smallest denormal and all ones.
    for (const std::uint64_t datum :
         {0x7ff8000000000123ull, 0x7ff0000000000001ull, 0x8000000000000000ull,
          0x7ff0000000000000ull, 1ull, 0xffffffffffffffffull, 0x40e1d5c000000000ull}) {
        TKlausur k{};
        k.Fachname.setzen(std::string(30, '\xE4'));
        k.Datum = std::bit_cast<double>(datum);
        k.Punkte = 255;
        const auto bild = KlausurBild(k);
        std::uint64_t geschrieben = 0;
        // Assembles bytes 39 down to 32, so byte 32 becomes the least significant byte. This
        // checks that the double is written little-endian with its bits unchanged.
        for (int i = 7; i >= 0; --i) {
            geschrieben = geschrieben << 8 | bild[32 + static_cast<std::size_t>(i)];
        }
        EXPECT_EQ(geschrieben, datum) << std::hex << datum;
        EXPECT_EQ(KlausurBild(KlausurAusBild(bild)), bild) << std::hex << datum;
    }
}

// Replaces the last four characters with ".kls" and appends it when the name has fewer than four.
// For example, "kursliste" (9 characters) becomes "kursl.kls", "a.b" becomes "a.b.kls" and "x.kls"
// stays "x.kls".
TEST(KlsDateiname, LetzteVierZeichenWerdenErsetzt) {
    struct Fall {
        std::string person;
        std::string klausur;
    };
    const std::vector<Fall> faelle = {
        {"C:\\Daten\\kurs.dat", "C:\\Daten\\kurs.kls"},
        {"C:\\Daten\\kursliste", "C:\\Daten\\kursl.kls"},
        {"kurs.data", "kurs..kls"},
        {"abcd", ".kls"},
        {"a.b", "a.b.kls"},
        {"", ".kls"},
        {"/home/anna/kurs.dat", "/home/anna/kurs.kls"},
        {"x.kls", "x.kls"},
        // Characters, not bytes: a UTF-8 character is never split.
        {"Pr\xC3\xBC"
         "fung.dat",
         "Pr\xC3\xBC"
         "fung.kls"},
        {"Kurs\xC3\xA4", "K.kls"},
        {"\xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\xA4\xC3\xB6\xC3\xBC.kls"},
        {"ab\xE2\x82\xAC.d", "a.kls"},
        {"x\xF0\x9F\x93\x9A.dat", "x\xF0\x9F\x93\x9A.kls"},
        // Bytes that are no well-formed UTF-8 count one character each, and the characters
        // around them stay whole.
        {"ab\xFF\x80", ".kls"},
        {"a\xC3", "a\xC3.kls"},
        {"x\xFFkurs\xC3\xA4", "x\xFFk.kls"},
        {"Pr\xC3\xBC\xE4.dat", "Pr\xC3\xBC\xE4.kls"},
        // Overlong forms and surrogates are not characters: each of their bytes counts.
        {"\xC3\xA4\xC0\xAE.d", "\xC3\xA4.kls"},
        {"\xC3\xA4\xED\xA0\x80"
         "a",
         "\xC3\xA4.kls"},
        {"\xC3\xA4\xF4\x90\x80\x80", "\xC3\xA4.kls"},
        {"ab\xE2\x82", ".kls"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(KlsDateiname(f.person), f.klausur) << f.person;
    }
}

} // namespace
