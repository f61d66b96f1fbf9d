/*
 * Tests the character-set helpers: every Windows-1252 byte maps to a character and back, which
 * characters count as control characters, where UTF-8 input first goes wrong, and that text
 * survives conversion to UTF-8 and back.
 */
#include "kern/Zeichensatz.h"

#include <gtest/gtest.h>

#include <string>

using namespace plattform;

TEST(Zeichensatz, JedesByteHatSeinZeichenUndKommtZurueck) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        // Because all 256 bytes come back unchanged, no two bytes share a character, so the
        // undefined bytes cannot share a single replacement character.
        EXPECT_EQ(Windows1252Byte(Windows1252Zeichen(byte)), byte) << b;
    }
    EXPECT_EQ(Windows1252Zeichen(0x80), U'€');
    EXPECT_EQ(Windows1252Zeichen(0x9F), U'Ÿ');
    EXPECT_EQ(Windows1252Zeichen(0x81), U'\u0081'); // undefined: the C1 control
    EXPECT_EQ(Windows1252Byte(U'Ł'), std::nullopt);
    EXPECT_EQ(Windows1252Byte(U'\u0080'), std::nullopt); // the C1 control whose byte is "€"
    EXPECT_EQ(Windows1252Byte(U'😀'), std::nullopt);
}

TEST(Zeichensatz, Steuerzeichen) {
    for (const char32_t z :
         {U'\0', U'\t', U'\n', U'\r', U'\u001F', U'\u007F', U'\u0081', U'\u009F'}) {
        EXPECT_TRUE(Steuerzeichen(z)) << static_cast<unsigned>(z);
    }
    // U+00A0 and ÿ lie just past the C1 range and must not count as controls.
    for (const char32_t z : {U' ', U'~', U'\u00A0', U'€', U'ÿ'}) {
        EXPECT_FALSE(Steuerzeichen(z)) << static_cast<unsigned>(z);
    }
}

TEST(Zeichensatz, Utf8WohlgeformtUndNicht) {
    struct Fall {
        std::string bytes;
        std::size_t fehlerstelle; // npos: well-formed
    };
    const Fall faelle[] = {
        {"", std::string::npos},
        {"Müller €", std::string::npos},
        {"\xF0\x9F\x98\x80", std::string::npos}, // outside the basic plane
        {"ab\xC3", 2},                           // cut short
        {"a\xC3(", 1},                           // no continuation byte
        {"\xC0\xAF", 0},                         // overlong
        {"x\xE0\x80\xAF", 1},                    // overlong, three bytes
        {"\xED\xA0\x80", 0},                     // a surrogate
        {"\xF4\x90\x80\x80", 0},                 // above U+10FFFF
        {"ok\x80", 2},                           // a lone continuation byte
        {"\xFF", 0},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.bytes);
        // Both functions must agree on every case: Utf8Zerlegen gives a value exactly when
        // Utf8Fehlerstelle finds no faulty position.
        EXPECT_EQ(Utf8Fehlerstelle(fall.bytes), fall.fehlerstelle);
        EXPECT_EQ(Utf8Zerlegen(fall.bytes).has_value(), fall.fehlerstelle == std::string::npos);
    }
    EXPECT_EQ(Utf8Zerlegen("Aß€😀"), std::u32string(U"Aß€😀"));
}

TEST(Zeichensatz, Utf8HinUndZurueck) {
    // Pairs such as U+007F/U+0080, U+07FF/U+0800 and U+FFFF/U+10000 sit on each side of a change
    // in sequence length, and U+10FFFF is the highest scalar value.
    const std::u32string text = U"\u0000a\u007F\u0080ß\u07FF\u0800€\uFFFD\U00010000\U0010FFFF";
    EXPECT_EQ(Utf8Zerlegen(NachUtf8(text)), text);
    std::string alle;
    for (int b = 0; b < 256; ++b) {
        alle.push_back(static_cast<char>(b));
    }
    const auto zeichen = Utf8Zerlegen(Windows1252NachUtf8(alle));
    ASSERT_TRUE(zeichen.has_value());
    // One character per input byte: 256 bytes must give 256 characters, in the same order.
    ASSERT_EQ(zeichen->size(), 256u);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ((*zeichen)[static_cast<std::size_t>(b)],
                  Windows1252Zeichen(static_cast<unsigned char>(b)));
    }
}
