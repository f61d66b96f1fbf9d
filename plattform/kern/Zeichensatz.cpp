/*
 * Translates between Windows-1252 bytes and Unicode code points; only bytes 0x80 to 0x9F need the
 * table, and every other byte is its own code point. The letter test and the UTF-8 conversion
 * build on these two mappings, while capitalisation works on code points directly.
 */
#include "Zeichensatz.h"

#include <array>
#include <cstddef>

namespace plattform {

namespace {

// 0x80 to 0x9F; the undefined bytes keep their own number.
constexpr std::array<char32_t, 32> obererBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The letters among the bytes 0x80 to 0xBF: ƒ ˆ Š Œ Ž š œ ž Ÿ ª µ º.
bool BuchstabeImOberenBereich(unsigned char byte) {
    switch (byte) {
    case 0x83:
    case 0x88:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
        return true;
    default:
        return false;
    }
}

} // namespace

char32_t Windows1252Zeichen(unsigned char byte) {
    // Example: byte 0x80 reads table entry 0, U+20AC; byte 0xE4 lies above the block and becomes
    // U+00E4 unchanged.
    return byte >= 0x80 && byte <= 0x9F ? obererBlock[byte - 0x80] : char32_t{byte};
}

std::optional<unsigned char> Windows1252Byte(char32_t zeichen) {
    if (zeichen < 0x80 || (zeichen >= 0xA0 && zeichen <= 0xFF)) {
        return static_cast<unsigned char>(zeichen);
    }
    // This is a linear search over the 32 entries: U+20AC is entry 0, so byte 0x80, and an
    // undefined byte such as 0x81 is found as its own C1 character.
    for (std::size_t i = 0; i < obererBlock.size(); ++i) {
        if (obererBlock[i] == zeichen) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

bool Windows1252Buchstabe(char32_t zeichen) {
    const auto byte = Windows1252Byte(zeichen);
    if (!byte) {
        return false;
    }
    const unsigned char b = *byte;
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || BuchstabeImOberenBereich(b) ||
           (b >= 0xC0 && b != 0xD7 && b != 0xF7);
}

char32_t Windows1252Grossbuchstabe(char32_t zeichen) {
    // Lower-case ASCII and U+00E0 to U+00FE lie 0x20 above their capitals, except U+00F7; U+00DF
    // lies below the range and stays unchanged.
    if ((zeichen >= U'a' && zeichen <= U'z') ||
        (zeichen >= 0xE0 && zeichen <= 0xFE && zeichen != 0xF7)) {
        return zeichen - 0x20;
    }
    switch (zeichen) {
    case 0x0161: // š
        return 0x0160;
    case 0x0153: // œ
        return 0x0152;
    case 0x017E: // ž
        return 0x017D;
    case 0x00FF: // ÿ
        return 0x0178;
    default:
        return zeichen;
    }
}

bool Steuerzeichen(char32_t zeichen) {
    return zeichen < 0x20 || (zeichen >= 0x7F && zeichen <= 0x9F);
}

std::string Windows1252NachUtf8(std::string_view bytes) {
    std::string text;
    // Reserves an eighth extra for characters that need several UTF-8 bytes: 80 bytes reserve 90.
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char b : bytes) {
        Utf8Anhaengen(text, Windows1252Zeichen(static_cast<unsigned char>(b)));
    }
    return text;
}

} // namespace plattform
