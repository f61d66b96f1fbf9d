#pragma once
// The rules of a masked field without any widget: the template, what can be typed where, the
// text read back, how a text set by the program is fitted, and whether every required position
// is filled. The window's field (`plattform/gui/MaskenEngine`) shows it; the table program
// checks imported postcodes and telephone numbers with it.
//
// A template is "pattern;flag;blank". Pattern characters: "0" a required digit, "9" an optional
// digit, "L" a required letter, "l" an optional letter, "/" the date separator, ">" capitals in
// the positions that follow, "!" fitting from the front (below); every other character is a
// literal. Flag "1": the text includes the literals. Blank: shown in unfilled positions.
// Letters are those that Windows-1252 holds.
//
// Texts are sequences of characters; the window passes its UTF-16 units one by one. Positions
// of the display are numbered from 0; a cursor is the gap before a position (0 to `Laenge()`).

#include <string>
#include <string_view>
#include <vector>

namespace plattform {

class TMaske {
public:
    // No template: no positions.
    TMaske() = default;
    TMaske(std::u32string_view vorlage, char32_t datumstrenner);

    // Whether there is a pattern at all.
    bool Leer() const { return stellen_.empty(); }
    // Number of positions shown, literals included.
    int Laenge() const { return static_cast<int>(stellen_.size()); }
    // What the field shows: literals, characters, the blank character for unfilled positions.
    std::u32string Anzeige() const;
    // What the field reads as: as shown, but every unfilled position a blank; never empty for a
    // pattern with positions. With flag "0" the literals are left out.
    std::u32string Text() const;
    // Part of `Text()` under the positions from `von` to `bis` (literals always included).
    std::u32string Ausschnitt(int von, int bis) const;

    // The program sets a text: it is divided at the pattern's literals, searched for in order,
    // and each piece fitted into its run of positions; a short piece is filled with blanks at
    // its end (at its front with "!"), a long one keeps its first (with "!" its last)
    // characters. A text of the full length with every literal at its own place is taken
    // position by position, so reading back and setting again changes nothing.
    void TextSetzen(std::u32string_view text);
    // Lays a text stored from the field's first characters back position by position; positions
    // beyond its end become unfilled, literal positions keep their literals.
    void TextAuflegen(std::u32string_view text);
    // Fills the field position by position from the front with `text`, as a user can by typing
    // into each position: every input position takes a character it accepts (turned into a
    // capital where the template says so) or a blank, which leaves it unfilled; every literal
    // position holds its literal; positions beyond the text stay unfilled. All or nothing:
    // false, and nothing changed, when the text is longer than the field or a position does
    // not take its character.
    bool Ausfuellen(std::u32string_view text);

    // The whole state, for undoing the user's changes.
    const std::u32string& Inhalt() const { return inhalt_; }
    void InhaltSetzen(std::u32string_view inhalt);

    // Whether the position `stelle` takes input (is no literal).
    bool Eingabestelle(int stelle) const;
    // The character a literal position shows.
    char32_t Literal(int stelle) const;
    // Whether every required position ("0", "L") is filled.
    bool Vollstaendig() const;

    // Types `text` at `cursor`, character by character: each goes into the next position that
    // takes input if it accepts the character; a literal character jumps past that literal.
    // All or nothing: returns the new cursor, or -1 and leaves everything as it was.
    int Eingeben(int cursor, std::u32string_view text);
    // Clears the positions from `von` to `bis`.
    void Leeren(int von, int bis);
    // Backspace: clears the last input position before `cursor`; returns the new cursor, or -1
    // when there is none.
    int Rueckschritt(int cursor);
    // Delete: clears the first input position from `cursor` on; returns the new cursor behind
    // it, or -1 when there is none.
    int Entfernen(int cursor);

    // The first cursor at or after `cursor` that stands before an input position, or the end.
    int NaechsterHalt(int cursor) const;
    // The last cursor at or before `cursor` that stands before an input position, or the first
    // such cursor.
    int VorigerHalt(int cursor) const;

private:
    enum class TArt { Literal, ZifferPflicht, Ziffer, BuchstabePflicht, Buchstabe };
    struct TStelle {
        TArt art;
        char32_t literal;
        bool gross;
    };

    const TStelle& Stelle(int stelle) const { return stellen_[static_cast<std::size_t>(stelle)]; }
    char32_t& Platz(int stelle) { return inhalt_[static_cast<std::size_t>(stelle)]; }
    char32_t Platz(int stelle) const { return inhalt_[static_cast<std::size_t>(stelle)]; }
    bool Nimmt(int stelle, char32_t zeichen) const;
    char32_t Umgeformt(int stelle, char32_t zeichen) const;
    int EinzelnEingeben(int cursor, char32_t zeichen);
    void Einpassen(const std::vector<int>& lauf, std::u32string_view stueck);
    char32_t AlsInhalt(char32_t zeichen) const;

    std::vector<TStelle> stellen_;
    std::u32string inhalt_; // one character per position; a blank is an unfilled position
    bool vonVorn_ = false;
    bool literaleImText_ = true;
    char32_t leerzeichen_ = U' ';
};

} // namespace plattform
