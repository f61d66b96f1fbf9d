#pragma once
// How the table program's messages quote a value and how long a list of them gets, so that an
// input of any size gives messages a user can read: one rule for every message of the import,
// of the workbook readers and of `pruefen`.

#include <cstddef>
#include <string>
#include <string_view>

namespace tabelle {

// A value of more characters than this is quoted by its first this many.
inline constexpr std::size_t AnzeigeZeichen = 40;
// Of a longer list of problems or findings, the first this many are shown, then how many more.
inline constexpr std::size_t MeldungenHoechstens = 100;
// Of a longer list of names within one message, the first this many are named.
inline constexpr std::size_t AufzaehlungHoechstens = 10;

// A value as messages show it: in single quotes, a control character as U+XXXX and a byte that
// begins no UTF-8 character as 0xXX, each in angle brackets; a value of more than
// AnzeigeZeichen characters by its first AnzeigeZeichen, then "… (N Zeichen)" with its whole
// length. Characters are never split.
std::string Anzeige(std::string_view text);

// "U+00E4".
std::string Codepunkt(char32_t zeichen);

} // namespace tabelle
