/*
 * Converts between text and whole numbers. GanzzahlErkennen accepts leading blanks, one sign and
 * then only digits up to the end, and anything outside the 32-bit range fails. TextZuGanzzahl
 * turns that failure into EKonvertierungsfehler. GanzzahlZuText writes any 64-bit value with
 * std::to_chars.
 */
#include "Ganzzahl.h"

#include "Konvertierungsfehler.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <limits>
#include <string>

namespace plattform {

std::optional<std::int32_t> GanzzahlErkennen(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negativ = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negativ = text[i] == '-';
        ++i;
    }
    // An empty text, only blanks, or only a sign has no digits and fails.
    if (i == text.size()) {
        return std::nullopt;
    }
    // The magnitude may reach 2^31 for the smallest value; stop as soon as it is beyond that,
    // so that no run of digits can overflow.
    constexpr std::int64_t grenze = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t betrag = 0;
    for (; i < text.size(); ++i) {
        const char z = text[i];
        // Any other character fails, trailing blanks included.
        if (z < '0' || z > '9') {
            return std::nullopt;
        }
        betrag = betrag * 10 + (z - '0');
        // grenze is 2147483648, so "-2147483648" passes. "2147483648" also passes here and is
        // rejected just below.
        if (betrag > grenze) {
            return std::nullopt;
        }
    }
    const std::int64_t wert = negativ ? -betrag : betrag;
    if (wert > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(wert);
}

std::int32_t TextZuGanzzahl(std::string_view text) {
    if (const auto wert = GanzzahlErkennen(text)) {
        return *wert;
    }
    throw EKonvertierungsfehler("'" + std::string(text) + "' ist kein gültiger Integerwert");
}

std::string GanzzahlZuText(std::int64_t wert) {
    // 24 characters hold the longest 64-bit value, which is a sign and 19 digits.
    std::array<char, 24> puffer{};
    const auto ergebnis = std::to_chars(puffer.data(), puffer.data() + puffer.size(), wert);
    return std::string(puffer.data(), ergebnis.ptr);
}

} // namespace plattform
