#pragma once
// The rules of a masked field for the window's text: `plattform::TMaske` (the template, what
// can be typed where, the text read back, how a text set by the program is fitted, whether
// every required position is filled) over Qt's strings. `TMaskenFeld` shows it in a line edit.
// The text's UTF-16 units are the mask's characters, so positions and cursors are those of the
// line edit.

#include "kern/Maske.h"

#include <QChar>
#include <QString>

namespace plattform {

class TMaskenEngine {
public:
    // No template: no positions.
    TMaskenEngine() = default;
    TMaskenEngine(const QString& vorlage, QChar datumstrenner);

    // See TMaske for each of them.
    bool Leer() const { return maske_.Leer(); }
    int Laenge() const { return maske_.Laenge(); }
    QString Anzeige() const;
    QString Text() const;
    QString Ausschnitt(int von, int bis) const;

    void TextSetzen(const QString& text);
    void TextAuflegen(const QString& text);

    QString Inhalt() const;
    void InhaltSetzen(const QString& inhalt);

    bool Eingabestelle(int stelle) const { return maske_.Eingabestelle(stelle); }
    bool Vollstaendig() const { return maske_.Vollstaendig(); }

    int Eingeben(int cursor, const QString& text);
    void Leeren(int von, int bis) { maske_.Leeren(von, bis); }
    int Rueckschritt(int cursor) { return maske_.Rueckschritt(cursor); }
    int Entfernen(int cursor) { return maske_.Entfernen(cursor); }

    int NaechsterHalt(int cursor) const { return maske_.NaechsterHalt(cursor); }
    int VorigerHalt(int cursor) const { return maske_.VorigerHalt(cursor); }

private:
    TMaske maske_;
};

} // namespace plattform
