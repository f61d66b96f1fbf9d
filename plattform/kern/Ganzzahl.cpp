#include "Ganzzahl.h"

#include "Konvertierungsfehler.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <limits>
#include <string>

namespace plattform {

namespace {

[[noreturn]] void Ablehnen(std::string_view text) {
    throw EKonvertierungsfehler("'" + std::string(text) + "' ist kein gültiger Integerwert");
}

} // namespace

std::int32_t TextZuGanzzahl(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negativ = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negativ = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        Ablehnen(text);
    }
    // The magnitude may reach 2^31 for the smallest value; stop as soon as it is beyond that,
    // so that no run of digits can overflow.
    constexpr std::int64_t grenze = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t betrag = 0;
    for (; i < text.size(); ++i) {
        const char z = text[i];
        if (z < '0' || z > '9') {
            Ablehnen(text);
        }
        betrag = betrag * 10 + (z - '0');
        if (betrag > grenze) {
            Ablehnen(text);
        }
    }
    const std::int64_t wert = negativ ? -betrag : betrag;
    if (wert > std::numeric_limits<std::int32_t>::max()) {
        Ablehnen(text);
    }
    return static_cast<std::int32_t>(wert);
}

std::string GanzzahlZuText(std::int64_t wert) {
    std::array<char, 24> puffer{};
    const auto ergebnis = std::to_chars(puffer.data(), puffer.data() + puffer.size(), wert);
    return std::string(puffer.data(), ergebnis.ptr);
}

} // namespace plattform
