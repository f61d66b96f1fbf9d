/*
 * Cuts a Qt date pattern in one pass while tracking whether the position is inside quotes. An
 * unquoted run of one date letter becomes a piece of its own; every other character joins the
 * literal piece before it. For example, "dd.MM.'yy'" gives d×2, ".", M×2 and ".yy".
 */
#include "Datumsmuster.h"

namespace plattform {

namespace {

bool IstDatumsbuchstabe(char z) {
    switch (z) {
    case 'd':
    case 'D':
    case 'm':
    case 'M':
    case 'y':
    case 'Y':
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<TMusterstueck> MusterZerlegen(std::string_view muster) {
    std::vector<TMusterstueck> stuecke;
    auto literal = [&stuecke](std::string_view text) {
        // Adjacent literal characters are merged into one piece; a new piece starts only after a
        // letter run or at the start.
        if (stuecke.empty() || stuecke.back().Buchstabe != 0) {
            stuecke.emplace_back();
        }
        stuecke.back().Text += text;
    };

    bool zitiert = false;
    std::size_t i = 0;
    while (i < muster.size()) {
        const char z = muster[i];
        if (z == '\'') {
            // A doubled quote writes one quote and leaves the quoting state unchanged, inside
            // quotes and outside.
            if (i + 1 < muster.size() && muster[i + 1] == '\'') {
                literal("'");
                i += 2;
            } else {
                zitiert = !zitiert;
                ++i;
            }
        } else if (!zitiert && IstDatumsbuchstabe(z)) {
            std::size_t ende = i;
            // A run takes only the same character, so "dD" or "dM" gives two pieces.
            while (ende < muster.size() && muster[ende] == z) {
                ++ende;
            }
            stuecke.push_back({z, ende - i, {}});
            i = ende;
        } else {
            literal(muster.substr(i, 1));
            ++i;
        }
    }
    return stuecke;
}

} // namespace plattform
