#pragma once
// UTF-8, the code of file names and of the tables we exchange: the one decoder and the one
// encoder of the program. Well-formed means what the Unicode standard calls well-formed: no
// overlong forms, no surrogates (U+D800 to U+DFFF), nothing above U+10FFFF.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plattform {

// One character read at a place of a text.
struct TUtf8Zeichen {
    char32_t Zeichen = 0;
    std::size_t Laenge = 0; // bytes; 0 when no well-formed sequence begins there
};

// The character whose sequence begins at `stelle` (< bytes.size()).
TUtf8Zeichen Utf8Lesen(std::string_view bytes, std::size_t stelle);

// The byte at which `bytes` stops being well-formed: the first byte of the first sequence that
// breaks the rules; npos when all of it is well-formed.
std::size_t Utf8Fehlerstelle(std::string_view bytes);

// The characters of well-formed UTF-8; nothing for anything else.
std::optional<std::u32string> Utf8Zerlegen(std::string_view bytes);

// How many characters `bytes` holds; a byte that begins no well-formed sequence counts as one,
// so that no well-formed character is ever split.
std::size_t Utf8Zeichenzahl(std::string_view bytes);

// Where the `n`-th character from the end begins, counted as `Utf8Zeichenzahl` counts; npos
// when there are fewer than `n`.
std::size_t Utf8AnfangVonHinten(std::string_view bytes, std::size_t n);

// Appends one character; `zeichen` must be a Unicode scalar value (not a surrogate, at most
// U+10FFFF).
void Utf8Anhaengen(std::string& ziel, char32_t zeichen);
std::string NachUtf8(std::u32string_view text);

} // namespace plattform
