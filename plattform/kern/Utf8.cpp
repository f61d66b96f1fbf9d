/*
 * Decodes and encodes UTF-8 under the well-formedness rules. Utf8Lesen decodes one sequence and is
 * the base of everything else. Utf8Fehlerstelle and Utf8Zerlegen stop at the first ill-formed
 * sequence, while Utf8Zeichenzahl and Utf8AnfangVonHinten step one byte over such a sequence via
 * Schritt. Utf8Anhaengen and NachUtf8 encode scalar values.
 */
#include "Utf8.h"

#include <cassert>
#include <cstdint>

namespace plattform {

TUtf8Zeichen Utf8Lesen(std::string_view bytes, std::size_t stelle) {
    const auto b = static_cast<unsigned char>(bytes[stelle]);
    if (b < 0x80) {
        return {b, 1};
    }
    // The lead byte tells the length and the smallest value that needs it; C0, C1 and F5 to
    // FF begin nothing.
    std::size_t folge = 0;
    char32_t zeichen = 0;
    char32_t kleinstes = 0;
    // The lead byte keeps 5, 4 or 3 payload bits; C0 and C1 are excluded because they could only
    // begin overlong two-byte forms.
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
        return {};
    }
    // Exactly `folge` bytes must follow. For example, with size 3, stelle 1 and folge 2, only 1
    // byte follows, so the sequence is cut off.
    if (folge >= bytes.size() - stelle) {
        return {};
    }
    for (std::size_t k = 1; k <= folge; ++k) {
        const auto f = static_cast<unsigned char>(bytes[stelle + k]);
        if ((f & 0xC0) != 0x80) {
            return {};
        }
        // For E2 82 AC: 0x2, then 0x2<<6|0x02 = 0x82, then 0x82<<6|0x2C = 0x20AC.
        zeichen = zeichen << 6 | (f & 0x3Fu);
    }
    // `kleinstes` rejects overlong forms such as E0 80 80, which gives 0 < 0x800; F4 90 80 80
    // exceeds 0x10FFFF; ED A0 80 gives the surrogate 0xD800.
    if (zeichen < kleinstes || zeichen > 0x10FFFF || (zeichen >= 0xD800 && zeichen <= 0xDFFF)) {
        return {};
    }
    return {zeichen, folge + 1};
}

std::size_t Utf8Fehlerstelle(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        // ASCII runs are most of every table.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8Lesen(bytes, i).Laenge;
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
    for (std::size_t i = 0; i < bytes.size();) {
        const TUtf8Zeichen z = Utf8Lesen(bytes, i);
        if (z.Laenge == 0) {
            return std::nullopt;
        }
        text.push_back(z.Zeichen);
        i += z.Laenge;
    }
    return text;
}

namespace {

// A byte that begins no well-formed sequence is stepped over alone.
std::size_t Schritt(std::string_view bytes, std::size_t i) {
    const std::size_t n = Utf8Lesen(bytes, i).Laenge;
    return n == 0 ? 1 : n;
}

} // namespace

std::size_t Utf8Zeichenzahl(std::string_view bytes) {
    std::size_t anzahl = 0;
    for (std::size_t i = 0; i < bytes.size(); i += Schritt(bytes, i)) {
        ++anzahl;
    }
    return anzahl;
}

std::size_t Utf8AnfangVonHinten(std::string_view bytes, std::size_t n) {
    // From the front: whether a byte begins a character depends on the bytes before it.
    const std::size_t anzahl = Utf8Zeichenzahl(bytes);
    // n = 0 gives the end of the text, and more characters than there are gives npos.
    if (n == 0 || n > anzahl) {
        return n == 0 ? bytes.size() : std::string_view::npos;
    }
    std::size_t i = 0;
    // This skips anzahl - n characters. For "aé" (3 bytes) and n = 1: anzahl is 2, so one
    // character is skipped, giving 1.
    for (std::size_t k = anzahl - n; k > 0; --k) {
        i += Schritt(bytes, i);
    }
    return i;
}

void Utf8Anhaengen(std::string& ziel, char32_t zeichen) {
    const auto z = static_cast<std::uint32_t>(zeichen);
    // The assert checks only in builds with asserts enabled; otherwise a bad value is encoded
    // unchecked.
    assert(z <= 0x10FFFF && (z < 0xD800 || z > 0xDFFF));
    if (z < 0x80) {
        ziel.push_back(static_cast<char>(z));
    } else if (z < 0x800) {
        // The two-byte form puts the high 5 bits after the 110 lead and the low 6 bits after 10.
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
    // Each character takes at least one byte, so the reserve is a lower bound.
    ziel.reserve(text.size());
    for (const char32_t z : text) {
        Utf8Anhaengen(ziel, z);
    }
    return ziel;
}

} // namespace plattform
