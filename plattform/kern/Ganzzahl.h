#pragma once
// Whole numbers to and from the text of a window's field.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plattform {

// The integer rule: leading blanks (the space character) skipped, optional sign, then decimal
// digits to the end of the text; anything else (also blanks only, digits followed by blanks,
// out of 32-bit range) throws EKonvertierungsfehler("'%s' ist kein gültiger Integerwert") with
// %s the text as given.
std::int32_t TextZuGanzzahl(std::string_view text);

// The same rule without the error: the value, or nothing when the text breaks the rule.
std::optional<std::int32_t> GanzzahlErkennen(std::string_view text);

// Decimal without leading zeros.
std::string GanzzahlZuText(std::int64_t wert);

} // namespace plattform
