/*
 * Formats code points and quotes values for messages, walking a value one UTF-8 character at a
 * time.
 */
#include "Meldungstext.h"

#include "kern/Utf8.h"
#include "kern/Zeichensatz.h"

#include <cstdio>

namespace tabelle {

std::string Codepunkt(char32_t zeichen) {
    char text[16];
    // %04X pads to four digits but prints more where needed, e.g. U+1F600.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(zeichen));
    return text;
}

std::string Anzeige(std::string_view text) {
    std::string anzeige = "'";
    std::size_t zeichen = 0;
    std::size_t stelle = 0;
    // An undecodable byte counts as one character and advances one byte, so the loop always moves
    // on and stops after AnzeigeZeichen characters.
    for (; stelle < text.size() && zeichen < AnzeigeZeichen; ++zeichen) {
        const plattform::TUtf8Zeichen z = plattform::Utf8Lesen(text, stelle);
        if (z.Laenge == 0) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "<0x%02X>", static_cast<unsigned char>(text[stelle]));
            anzeige += byte;
            ++stelle;
        } else if (plattform::Steuerzeichen(z.Zeichen)) {
            anzeige += "<" + Codepunkt(z.Zeichen) + ">";
            stelle += z.Laenge;
        } else {
            anzeige.append(text.substr(stelle, z.Laenge));
            stelle += z.Laenge;
        }
    }
    anzeige += "'";
    // The limit cut the value; the total is the characters shown plus those counted in the rest,
    // e.g. 50 characters give 40 shown and "… (50 Zeichen)".
    if (stelle < text.size()) {
        // Counted as the core counts: a byte that begins no character is one.
        anzeige += "… (" +
                   std::to_string(zeichen + plattform::Utf8Zeichenzahl(text.substr(stelle))) +
                   " Zeichen)";
    }
    return anzeige;
}

} // namespace tabelle
