#include "Zeichensatz.h"

#include <array>
#include <cstddef>
#include <cstdint>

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
    return byte >= 0x80 && byte <= 0x9F ? obererBlock[byte - 0x80] : char32_t{byte};
}

std::optional<unsigned char> Windows1252Byte(char32_t zeichen) {
    if (zeichen < 0x80 || (zeichen >= 0xA0 && zeichen <= 0xFF)) {
        return static_cast<unsigned char>(zeichen);
    }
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
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char b : bytes) {
        Utf8Anhaengen(text, Windows1252Zeichen(static_cast<unsigned char>(b)));
    }
    return text;
}

namespace {

// Decodes the sequence at `i`; its length, or 0 when it is not well-formed.
std::size_t Utf8Folge(std::string_view bytes, std::size_t i, char32_t& zeichen) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
        zeichen = b;
        return 1;
    }
    std::size_t folge = 0;
    char32_t kleinstes = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        folge = 1;
        zeichen = b & 0x1Fu;
        kleinstes = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        folge = 2;
        zeichen = b & 0x0Fu;
        kleinstes = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        folge = 3;
        zeichen = b & 0x07u;
        kleinstes = 0x10000;
    } else {
        return 0;
    }
    if (i + folge >= bytes.size()) {
        return 0;
    }
    for (std::size_t k = 1; k <= folge; ++k) {
        const auto f = static_cast<unsigned char>(bytes[i + k]);
        if ((f & 0xC0) != 0x80) {
            return 0;
        }
        zeichen = zeichen << 6 | (f & 0x3Fu);
    }
    if (zeichen < kleinstes || zeichen > 0x10FFFF || (zeichen >= 0xD800 && zeichen <= 0xDFFF)) {
        return 0;
    }
    return folge + 1;
}

} // namespace

std::size_t Utf8Fehlerstelle(std::string_view bytes) {
    char32_t zeichen = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        // ASCII runs are most of every table.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8Folge(bytes, i, zeichen);
        if (n == 0) {
            return i;
        }
        i += n;
    }
    return std::string_view::npos;
}

std::optional<std::u32string> Utf8Zerlegen(std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    char32_t zeichen = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = Utf8Folge(bytes, i, zeichen);
        if (n == 0) {
            return std::nullopt;
        }
        text.push_back(zeichen);
        i += n;
    }
    return text;
}

void Utf8Anhaengen(std::string& ziel, char32_t zeichen) {
    const auto z = static_cast<std::uint32_t>(zeichen);
    if (z < 0x80) {
        ziel.push_back(static_cast<char>(z));
    } else if (z < 0x800) {
        ziel.push_back(static_cast<char>(0xC0 | (z >> 6)));
        ziel.push_back(static_cast<char>(0x80 | (z & 0x3F)));
    } else if (z < 0x10000) {
        ziel.push_back(static_cast<char>(0xE0 | (z >> 12)));
        ziel.push_back(static_cast<char>(0x80 | ((z >> 6) & 0x3F)));
        ziel.push_back(static_cast<char>(0x80 | (z & 0x3F)));
    } else {
        ziel.push_back(static_cast<char>(0xF0 | (z >> 18)));
        ziel.push_back(static_cast<char>(0x80 | ((z >> 12) & 0x3F)));
        ziel.push_back(static_cast<char>(0x80 | ((z >> 6) & 0x3F)));
        ziel.push_back(static_cast<char>(0x80 | (z & 0x3F)));
    }
}

std::string NachUtf8(std::u32string_view text) {
    std::string ziel;
    ziel.reserve(text.size());
    for (const char32_t z : text) {
        Utf8Anhaengen(ziel, z);
    }
    return ziel;
}

} // namespace plattform
