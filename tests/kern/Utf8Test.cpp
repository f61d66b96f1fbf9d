#include "kern/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace plattform;

namespace {

// Any value in the form of a sequence of `laenge` bytes, without asking whether the form is
// allowed: overlong forms, surrogates and values above U+10FFFF included.
std::string Form(std::uint32_t wert, std::size_t laenge) {
    static constexpr unsigned char kopf[] = {0, 0x00, 0xC0, 0xE0, 0xF0};
    std::string bytes(laenge, '\0');
    for (std::size_t i = laenge - 1; i > 0; --i) {
        bytes[i] = static_cast<char>(0x80 | (wert & 0x3F));
        wert >>= 6;
    }
    bytes[0] = static_cast<char>(kopf[laenge] | wert);
    return bytes;
}

std::size_t KuerzesteForm(std::uint32_t wert) {
    return wert < 0x80 ? 1 : wert < 0x800 ? 2 : wert < 0x10000 ? 3 : 4;
}

} // namespace

// Every scalar value is written in its shortest form and read back; every other form of every
// value (longer forms, surrogates, values above U+10FFFF) is no character.
TEST(Utf8, JederWertInGenauEinerForm) {
    for (std::uint32_t wert = 0; wert <= 0x13FFFF; ++wert) {
        const bool skalar = wert <= 0x10FFFF && (wert < 0xD800 || wert > 0xDFFF);
        const std::size_t kuerzeste = KuerzesteForm(wert);
        if (skalar) {
            std::string geschrieben;
            Utf8Anhaengen(geschrieben, static_cast<char32_t>(wert));
            ASSERT_EQ(geschrieben, Form(wert, kuerzeste)) << std::hex << wert;
        }
        for (std::size_t laenge = std::max<std::size_t>(kuerzeste, 2); laenge <= 4; ++laenge) {
            const std::string form = Form(wert, laenge);
            const TUtf8Zeichen gelesen = Utf8Lesen(form, 0);
            if (skalar && laenge == kuerzeste) {
                ASSERT_EQ(gelesen.Laenge, laenge) << std::hex << wert;
                ASSERT_EQ(gelesen.Zeichen, wert) << std::hex << wert;
            } else {
                ASSERT_EQ(gelesen.Laenge, 0u) << std::hex << wert << " in " << laenge;
            }
        }
    }
}

TEST(Utf8, WasKeinZeichenBeginnt) {
    struct Fall {
        const char* was;
        std::string bytes;
        std::size_t laenge; // of what is read at 0
    };
    const Fall faelle[] = {
        {"ASCII, auch NUL", std::string(1, '\0'), 1},
        {"kleinster Zweibyter", "\xC2\x80", 2},
        {"C0 beginnt nur Überlanges", "\xC0\x80", 0},
        {"C1 beginnt nur Überlanges", "\xC1\xBF", 0},
        {"überlanger Dreibyter von '/'", "\xE0\x80\xAF", 0},
        {"überlanger Vierbyter von U+FFFF", "\xF0\x8F\xBF\xBF", 0},
        {"letzter vor den Surrogaten", "\xED\x9F\xBF", 3},
        {"erstes Surrogat", "\xED\xA0\x80", 0},
        {"letztes Surrogat", "\xED\xBF\xBF", 0},
        {"erster nach den Surrogaten", "\xEE\x80\x80", 3},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", 4},
        {"U+110000", "\xF4\x90\x80\x80", 0},
        {"F5 beginnt nichts", "\xF5\x80\x80\x80", 0},
        {"FF", "\xFF", 0},
        {"Folgebyte allein", "\x80", 0},
        {"am Ende abgeschnitten", "\xE2\x82", 0},
        {"Folgebyte fehlt", "\xE2\x82(", 0},
        {"ASCII statt Folgebyte", "\xC3(", 0},
        {"Kopfbyte statt Folgebyte", "\xC3\xC3\xA4", 0},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        EXPECT_EQ(Utf8Lesen(fall.bytes, 0).Laenge, fall.laenge);
        EXPECT_EQ(Utf8Fehlerstelle(fall.bytes), fall.laenge == 0 ? 0 : std::string::npos);
    }
    // A sequence is read within the text it is given, never past its end.
    EXPECT_EQ(Utf8Lesen(std::string_view("\xC3\xA4", 1), 0).Laenge, 0u);
}

TEST(Utf8, ZeichenZaehlenOhneZuTeilen) {
    struct Fall {
        std::string bytes;
        std::size_t zeichen;
        std::size_t vierteVonHinten; // npos: fewer than four
    };
    const Fall faelle[] = {
        {"", 0, std::string::npos},
        {"abc", 3, std::string::npos},
        {"abcd", 4, 0},
        {"x\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80y", 5, 1},
        // Bytes of no well-formed sequence count one each; the character after them stays whole.
        {"a\xFF\xC3\xA4", 3, std::string::npos},
        {"ab\xFF\xC3\xA4", 4, 0},
        {"a\xC0\xAF\xC3\xA4", 4, 0},
        {"\xED\xA0\x80z", 4, 0},            // a surrogate's three bytes
        {"\xF4\x90\x80\x80\xC3\xA4", 5, 1}, // above U+10FFFF, then ä
        {"ab\xE2\x82", 4, 0},               // cut short
        {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 4, 0},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.bytes);
        EXPECT_EQ(Utf8Zeichenzahl(fall.bytes), fall.zeichen);
        EXPECT_EQ(Utf8AnfangVonHinten(fall.bytes, 4), fall.vierteVonHinten);
    }
    EXPECT_EQ(Utf8AnfangVonHinten("ab\xC3\xA4", 1), 2u);
    EXPECT_EQ(Utf8AnfangVonHinten("ab", 0), 2u);
}
