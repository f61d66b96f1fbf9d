#pragma once
// Fixed-capacity short string as the records store it: one length byte, then exactly
// `Kapazitaet` character bytes (Windows-1252). No terminator; the bytes behind the length
// carry no meaning and are left alone when a shorter value is stored.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plattform {

template <std::uint8_t Kapazitaet> struct TKurzString {
    static constexpr std::size_t kapazitaet = Kapazitaet;

    std::uint8_t Laenge;
    std::array<char, Kapazitaet> Zeichen;

    // Stores `text`; a longer text is cut to the capacity without a message.
    void setzen(std::string_view text) {
        const std::size_t n = std::min<std::size_t>(text.size(), Kapazitaet);
        std::copy_n(text.data(), n, Zeichen.data());
        Laenge = static_cast<std::uint8_t>(n);
    }

    // Marks the field empty: only the length byte changes.
    void leeren() { Laenge = 0; }

    bool leer() const { return Laenge == 0; }

    // The significant bytes. The length is clamped so that a damaged record never reads
    // past the field.
    std::string_view text() const {
        return {Zeichen.data(), std::min<std::size_t>(Laenge, Kapazitaet)};
    }

    std::string str() const { return std::string(text()); }
};

static_assert(sizeof(TKurzString<30>) == 31);
static_assert(sizeof(TKurzString<10>) == 11);

} // namespace plattform
