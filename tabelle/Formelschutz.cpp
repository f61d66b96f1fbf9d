/*
 * Checks whether a text starts like a formula once its leading apostrophes are skipped, and adds
 * or removes exactly one apostrophe on that basis, so that reading undoes writing.
 */
#include "Formelschutz.h"

namespace tabelle {

namespace {

// What follows the leading apostrophes.
std::string_view NachApostrophen(std::string_view text) {
    const std::size_t anfang = text.find_first_not_of('\'');
    return anfang == std::string_view::npos ? std::string_view() : text.substr(anfang);
}

bool Gefaehrlich(char z) {
    return z == '=' || z == '+' || z == '-' || z == '@' || z == '\t' || z == '\r';
}

} // namespace

bool Formelanfang(std::string_view text) {
    const std::string_view rest = NachApostrophen(text);
    return !rest.empty() && Gefaehrlich(rest.front());
}

std::string MitFormelschutz(std::string_view text) {
    if (!Formelanfang(text)) {
        return std::string(text);
    }
    return "'" + std::string(text);
}

std::string_view OhneFormelschutz(std::string_view text) {
    // Only an apostrophe that still leaves a formula start behind is taken off: "''=x" gives
    // "'=x", while "'abc" stays as it is because "abc" is no formula start.
    if (text.starts_with('\'') && Formelanfang(text)) {
        text.remove_prefix(1);
    }
    return text;
}

} // namespace tabelle
