/*
 * Implements the masked field's rules on two parallel arrays. The constructor turns the template
 * into one `TStelle` per position in `stellen_` and seeds `inhalt_` with the literals and unfilled
 * marks. After that `stellen_` stays fixed and every other method reads or rewrites `inhalt_`. The
 * program replaces the content in bulk through `TextSetzen`, `TextAuflegen`, `Ausfuellen` and
 * `InhaltSetzen`. Typing changes single positions through `Eingeben`, `Rueckschritt`, `Entfernen`
 * and `Leeren`, which return cursors for the window to keep. The writers only replace characters
 * in place or accept a content of the same length, so there is always one character per position.
 */
#include "Maske.h"

#include "Zeichensatz.h"

#include <algorithm>

namespace plattform {

namespace {

// The internal mark of an unfilled input position. It is kept apart from the shown blank
// `leerzeichen_`, which `Anzeige` substitutes and `AlsInhalt` maps back.
constexpr char32_t unbesetzt = U' ';

} // namespace

TMaske::TMaske(std::u32string_view vorlage, char32_t datumstrenner) {
    // From the right, so that the pattern keeps any ";" of its own.
    std::u32string_view muster = vorlage;
    // Example: "00000;0;_" splits into the blank "_", the flag "0" (literals left out of the text)
    // and the pattern "00000". With only one ";", as in "000;1", the last part is read as the flag
    // and the blank stays a space. Without any ";" the whole template is the pattern.
    const std::size_t letztes = muster.rfind(U';');
    if (letztes != std::u32string_view::npos) {
        const std::u32string_view leer = muster.substr(letztes + 1);
        muster = muster.substr(0, letztes);
        const std::size_t vorletztes = muster.rfind(U';');
        if (vorletztes != std::u32string_view::npos) {
            // Any flag other than exactly "0" keeps the literals in the text. Only the first
            // character of the blank part is used, and an empty blank part keeps the space.
            literaleImText_ = muster.substr(vorletztes + 1) != U"0";
            muster = muster.substr(0, vorletztes);
            if (!leer.empty()) {
                leerzeichen_ = leer.front();
            }
        } else {
            literaleImText_ = leer != U"0";
        }
    }

    // `>` switches capitals on for every later position, and nothing switches them off again. `!`
    // takes no position and acts on the whole field wherever it stands.
    bool gross = false;
    for (const char32_t zeichen : muster) {
        switch (zeichen) {
        case U'0':
            stellen_.push_back({TArt::ZifferPflicht, 0, gross});
            break;
        case U'9':
            stellen_.push_back({TArt::Ziffer, 0, gross});
            break;
        case U'L':
            stellen_.push_back({TArt::BuchstabePflicht, 0, gross});
            break;
        case U'l':
            stellen_.push_back({TArt::Buchstabe, 0, gross});
            break;
        case U'/':
            // `/` becomes a literal holding the caller's date separator, not a slash.
            stellen_.push_back({TArt::Literal, datumstrenner, gross});
            break;
        case U'>':
            gross = true;
            break;
        case U'!':
            vonVorn_ = true;
            break;
        default:
            stellen_.push_back({TArt::Literal, zeichen, gross});
            break;
        }
    }
    // The content starts with every literal in place and every input position unfilled, so
    // `inhalt_` has the length of `stellen_` from here on.
    for (const TStelle& stelle : stellen_) {
        inhalt_.push_back(stelle.art == TArt::Literal ? stelle.literal : unbesetzt);
    }
}

std::u32string TMaske::Anzeige() const {
    std::u32string anzeige = inhalt_;
    for (int i = 0; i < Laenge(); ++i) {
        // Only unfilled input positions are swapped for the blank; literal positions keep their
        // characters.
        if (Eingabestelle(i) && Platz(i) == unbesetzt) {
            anzeige[static_cast<std::size_t>(i)] = leerzeichen_;
        }
    }
    return anzeige;
}

std::u32string TMaske::Text() const {
    return Ausschnitt(0, Laenge());
}

std::u32string TMaske::Ausschnitt(int von, int bis) const {
    // Out-of-range bounds are clamped, and a reversed pair yields an empty text: with a length of
    // at least 4, `Ausschnitt(4, 2)` gives `von = bis = 4`.
    von = std::clamp(von, 0, Laenge());
    bis = std::clamp(bis, von, Laenge());
    // With the flag, the part is a plain substring of the content, literals and unfilled marks
    // included. Without it, only the input positions between the bounds contribute, so the result
    // can be shorter than `bis - von`.
    if (literaleImText_) {
        return inhalt_.substr(static_cast<std::size_t>(von), static_cast<std::size_t>(bis - von));
    }
    std::u32string text;
    for (int i = von; i < bis; ++i) {
        if (Eingabestelle(i)) {
            text.push_back(Platz(i));
        }
    }
    return text;
}

// Turns the shown blank back into the unfilled mark, so a text read from the display can be set
// again without the blank counting as typed.
char32_t TMaske::AlsInhalt(char32_t zeichen) const {
    return zeichen == leerzeichen_ ? unbesetzt : zeichen;
}

void TMaske::TextSetzen(std::u32string_view text) {
    // Without literals in the text, the whole text is one piece for all input positions taken
    // together.
    if (!literaleImText_) {
        std::vector<int> alle;
        for (int i = 0; i < Laenge(); ++i) {
            if (Eingabestelle(i)) {
                alle.push_back(i);
            }
        }
        Einpassen(alle, text);
        return;
    }

    // Fast path: the text has the field's length and every literal stands at its own index, e.g.
    // "12-34" on "00-00". Then each input position takes the character at its index.
    bool anIhremPlatz = text.size() == stellen_.size();
    for (int i = 0; anIhremPlatz && i < Laenge(); ++i) {
        anIhremPlatz = Eingabestelle(i) || text[static_cast<std::size_t>(i)] == Stelle(i).literal;
    }
    if (anIhremPlatz) {
        for (int i = 0; i < Laenge(); ++i) {
            if (Eingabestelle(i)) {
                Platz(i) = AlsInhalt(text[static_cast<std::size_t>(i)]);
            }
        }
        return;
    }

    // Otherwise each run of input positions takes the text up to the next occurrence of the
    // literal that ends the run, searched from where the previous search stopped. Example with
    // pattern "000-00" and text "12-345": the first run gets "12" and becomes "12" plus one
    // unfilled position; the second run gets "345" and keeps "34".
    std::size_t gelesen = 0;
    int i = 0;
    // `<=` allows one more round after the last literal, for the run behind it, which may be
    // empty.
    while (i <= Laenge()) {
        std::vector<int> lauf;
        while (i < Laenge() && Eingabestelle(i)) {
            lauf.push_back(i++);
        }
        std::u32string_view stueck;
        if (i < Laenge()) {
            // If the literal is missing, this run takes all the rest and every later run gets an
            // empty piece, which leaves its positions unfilled.
            const std::size_t fund = text.find(Stelle(i).literal, gelesen);
            const std::size_t ende = fund == std::u32string_view::npos ? text.size() : fund;
            stueck = text.substr(gelesen, ende - gelesen);
            gelesen = fund == std::u32string_view::npos ? text.size() : fund + 1;
        } else {
            stueck = text.substr(gelesen);
        }
        Einpassen(lauf, stueck);
        ++i; // past the literal
    }
}

// Fits one piece into the positions listed in `lauf`, padding or cutting it to their number. The
// characters are stored as given, without the digit, letter or capital rules that typing applies.
void TMaske::Einpassen(const std::vector<int>& lauf, std::u32string_view stueck) {
    const std::size_t laenge = lauf.size();
    std::u32string passend;
    // Example with a run of 3: "12345" keeps "123", or "345" with "!". "7" becomes "7" followed by
    // two unfilled positions, or two unfilled positions followed by "7" with "!".
    if (stueck.size() >= laenge) {
        passend = vonVorn_ ? stueck.substr(stueck.size() - laenge) : stueck.substr(0, laenge);
    } else if (vonVorn_) {
        passend = std::u32string(laenge - stueck.size(), unbesetzt);
        passend += stueck;
    } else {
        passend = stueck;
        passend.append(laenge - stueck.size(), unbesetzt);
    }
    for (std::size_t k = 0; k < laenge; ++k) {
        Platz(lauf[k]) = AlsInhalt(passend[k]);
    }
}

// Character `k` of the text goes to position `k`. Text characters at literal positions are
// skipped, not compared.
void TMaske::TextAuflegen(std::u32string_view text) {
    for (int i = 0; i < Laenge(); ++i) {
        if (Eingabestelle(i)) {
            const auto k = static_cast<std::size_t>(i);
            Platz(i) = k < text.size() ? AlsInhalt(text[k]) : unbesetzt;
        }
    }
}

bool TMaske::Ausfuellen(std::u32string_view text) {
    // A longer text is refused before anything is looked at; a shorter one leaves the remaining
    // positions unfilled.
    if (text.size() > stellen_.size()) {
        return false;
    }
    // Changes are built in a copy and committed only after every position has passed, which gives
    // the all-or-nothing result.
    std::u32string neu = inhalt_;
    for (int i = 0; i < Laenge(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool vorhanden = k < text.size();
        if (!Eingabestelle(i)) {
            if (vorhanden && text[k] != Stelle(i).literal) {
                return false;
            }
        } else if (!vorhanden || text[k] == unbesetzt) {
            neu[k] = unbesetzt;
        } else if (Nimmt(i, text[k])) {
            neu[k] = Umgeformt(i, text[k]);
        } else {
            return false;
        }
    }
    inhalt_ = std::move(neu);
    return true;
}

void TMaske::InhaltSetzen(std::u32string_view inhalt) {
    // A content of another length is ignored, which keeps one character per position.
    if (inhalt.size() == inhalt_.size()) {
        inhalt_ = inhalt;
    }
}

bool TMaske::Eingabestelle(int stelle) const {
    // Bounds are checked here, so callers may probe positions before 0 or past the end and get
    // false.
    return stelle >= 0 && stelle < Laenge() && Stelle(stelle).art != TArt::Literal;
}

char32_t TMaske::Literal(int stelle) const {
    return Stelle(stelle).literal;
}

bool TMaske::Vollstaendig() const {
    // Optional positions do not count; a required position holding the unfilled mark makes the
    // field incomplete.
    for (int i = 0; i < Laenge(); ++i) {
        const TArt art = Stelle(i).art;
        if ((art == TArt::ZifferPflicht || art == TArt::BuchstabePflicht) &&
            Platz(i) == unbesetzt) {
            return false;
        }
    }
    return true;
}

bool TMaske::Nimmt(int stelle, char32_t zeichen) const {
    switch (Stelle(stelle).art) {
    case TArt::ZifferPflicht:
    case TArt::Ziffer:
        // Only the ASCII digits count; letters follow `Windows1252Buchstabe`.
        return zeichen >= U'0' && zeichen <= U'9';
    case TArt::BuchstabePflicht:
    case TArt::Buchstabe:
        return Windows1252Buchstabe(zeichen);
    case TArt::Literal:
        break;
    }
    return false;
}

char32_t TMaske::Umgeformt(int stelle, char32_t zeichen) const {
    // A capital the records cannot hold (the one of "µ") stays as typed.
    return Stelle(stelle).gross ? Windows1252Grossbuchstabe(zeichen) : zeichen;
}

// Returns the cursor right behind what was typed (not moved past literals), or -1.
int TMaske::EinzelnEingeben(int cursor, char32_t zeichen) {
    // First try: skip the literals from the cursor to the first input position and place the
    // character there if it fits. Example on "00.00" with cursor 2: position 3 is tried.
    int stelle = cursor;
    while (stelle < Laenge() && !Eingabestelle(stelle)) {
        ++stelle;
    }
    if (stelle < Laenge() && Nimmt(stelle, zeichen)) {
        Platz(stelle) = Umgeformt(stelle, zeichen);
        return stelle + 1;
    }
    // A literal right behind the cursor's group of literals: the cursor skipped it a moment
    // ago, when the position before it was filled, so the key stands for that one.
    for (int i = cursor - 1; i >= 0 && !Eingabestelle(i); --i) {
        // Example on "00.00": after typing "12" the cursor already stands at 3, so a typed "."
        // finds the literal at 2 here and the cursor stays at 3.
        if (Stelle(i).literal == zeichen) {
            return cursor;
        }
    }
    // A literal character jumps to behind that literal in the next group of literals.
    stelle = cursor;
    // Example on "00.00" with cursor 0 and a typed ".": the input positions 0 and 1 are skipped,
    // "." matches the literal at 2, and the cursor moves to 3 with nothing filled.
    while (stelle < Laenge() && Eingabestelle(stelle)) {
        ++stelle;
    }
    for (; stelle < Laenge() && !Eingabestelle(stelle); ++stelle) {
        if (Stelle(stelle).literal == zeichen) {
            return stelle + 1;
        }
    }
    return -1;
}

int TMaske::Eingeben(int cursor, std::u32string_view text) {
    if (text.empty()) {
        return -1;
    }
    // Typing goes into a copy, which replaces this mask only when every character was accepted.
    TMaske neu = *this;
    cursor = std::clamp(cursor, 0, Laenge());
    for (const char32_t zeichen : text) {
        cursor = neu.EinzelnEingeben(cursor, zeichen);
        if (cursor < 0) {
            return -1;
        }
    }
    *this = std::move(neu);
    // The returned cursor also skips the literals that follow what was typed, so the next key
    // lands in an input position.
    return NaechsterHalt(cursor);
}

void TMaske::Leeren(int von, int bis) {
    // The bounds are clamped; literal positions keep their characters.
    for (int i = std::max(von, 0); i < std::min(bis, Laenge()); ++i) {
        if (Eingabestelle(i)) {
            Platz(i) = unbesetzt;
        }
    }
}

int TMaske::Rueckschritt(int cursor) {
    // Starts at the position before the cursor. The index of the cleared position is also the
    // cursor in front of it.
    for (int i = std::min(cursor, Laenge()) - 1; i >= 0; --i) {
        if (Eingabestelle(i)) {
            Platz(i) = unbesetzt;
            return i;
        }
    }
    return -1;
}

int TMaske::Entfernen(int cursor) {
    for (int i = std::max(cursor, 0); i < Laenge(); ++i) {
        if (Eingabestelle(i)) {
            Platz(i) = unbesetzt;
            // The cursor moves past the cleared position and any literals behind it.
            return NaechsterHalt(i + 1);
        }
    }
    return -1;
}

int TMaske::NaechsterHalt(int cursor) const {
    // Returns `Laenge()` when no input position follows.
    int i = std::clamp(cursor, 0, Laenge());
    while (i < Laenge() && !Eingabestelle(i)) {
        ++i;
    }
    return i;
}

int TMaske::VorigerHalt(int cursor) const {
    // The end counts as a stop. A negative cursor skips the loop and falls back to the first stop.
    for (int i = std::min(cursor, Laenge()); i >= 0; --i) {
        if (i == Laenge() || Eingabestelle(i)) {
            return i;
        }
    }
    return NaechsterHalt(0);
}

} // namespace plattform
