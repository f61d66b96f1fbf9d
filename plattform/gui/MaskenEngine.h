#pragma once
// The rules of a masked field without any widget: the template, what can be typed where, the
// text read back, how a text set by the program is fitted, and whether every required position
// is filled. `TMaskenFeld` shows it in a line edit.
//
// A template is "pattern;flag;blank". Pattern characters: "0" a required digit, "9" an optional
// digit, "L" a required letter, "l" an optional letter, "/" the date separator, ">" capitals in
// the positions that follow, "!" fitting from the front (below); every other character is a
// literal. Flag "1": the text includes the literals. Blank: shown in unfilled positions.
//
// Positions of the display are numbered from 0; a cursor is the gap before a position (0 to
// `Laenge()`).

#include <QChar>
#include <QString>

#include <vector>

namespace plattform {

class TMaskenEngine {
public:
    // No template: no positions.
    TMaskenEngine() = default;
    TMaskenEngine(const QString& vorlage, QChar datumstrenner);

    // Whether there is a pattern at all.
    bool Leer() const { return stellen_.empty(); }
    // Number of positions shown, literals included.
    int Laenge() const { return static_cast<int>(stellen_.size()); }
    // What the field shows: literals, characters, the blank character for unfilled positions.
    QString Anzeige() const;
    // What the field reads as: as shown, but every unfilled position a blank; never empty for a
    // pattern with positions. With flag "0" the literals are left out.
    QString Text() const;
    // Part of `Text()` under the positions from `von` to `bis` (literals always included).
    QString Ausschnitt(int von, int bis) const;

    // The program sets a text: it is divided at the pattern's literals, searched for in order,
    // and each piece fitted into its run of positions; a short piece is filled with blanks at
    // its end (at its front with "!"), a long one keeps its first (with "!" its last)
    // characters. A text of the full length with every literal at its own place is taken
    // position by position, so reading back and setting again changes nothing.
    void TextSetzen(const QString& text);
    // Lays a text stored from the field's first characters back position by position; positions
    // beyond its end become unfilled, literal positions keep their literals.
    void TextAuflegen(const QString& text);

    // The whole state, for undoing the user's changes.
    const QString& Inhalt() const { return inhalt_; }
    void InhaltSetzen(const QString& inhalt);

    // Whether the position `stelle` takes input (is no literal).
    bool Eingabestelle(int stelle) const;
    // Whether every required position ("0", "L") is filled.
    bool Vollstaendig() const;

    // Types `text` at `cursor`, character by character: each goes into the next position that
    // takes input if it accepts the character; a literal character jumps past that literal.
    // All or nothing: returns the new cursor, or -1 and leaves everything as it was.
    int Eingeben(int cursor, const QString& text);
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
        QChar literal;
        bool gross;
    };

    bool Nimmt(int stelle, QChar zeichen) const;
    QChar Umgeformt(int stelle, QChar zeichen) const;
    int EinzelnEingeben(int cursor, QChar zeichen);
    void Einpassen(const std::vector<int>& lauf, const QString& stueck);
    QChar AlsInhalt(QChar zeichen) const;

    std::vector<TStelle> stellen_;
    QString inhalt_; // one character per position; a blank is an unfilled position
    bool vonVorn_ = false;
    bool literaleImText_ = true;
    QChar leerzeichen_ = u' ';
};

} // namespace plattform
