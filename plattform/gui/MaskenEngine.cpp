/*
 * Adapts TMaske, which works on u32string, to QString. Each call converts its arguments unit by
 * unit and converts the results back, so positions and cursors match QLineEdit's UTF-16 indices.
 */
#include "MaskenEngine.h"

#include <string>

namespace plattform {

namespace {

std::u32string Einheiten(const QString& text) {
    std::u32string einheiten;
    einheiten.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar zeichen : text) {
        // Each UTF-16 unit is stored on its own, so a surrogate pair becomes two mask characters
        // and nothing is decoded.
        einheiten.push_back(zeichen.unicode());
    }
    return einheiten;
}

// Every character of the mask came from a unit of a QString.
QString AusEinheiten(std::u32string_view einheiten) {
    QString text;
    text.reserve(static_cast<qsizetype>(einheiten.size()));
    for (const char32_t einheit : einheiten) {
        text.append(QChar(static_cast<char16_t>(einheit)));
    }
    return text;
}

} // namespace

TMaskenEngine::TMaskenEngine(const QString& vorlage, QChar datumstrenner)
    : maske_(Einheiten(vorlage), datumstrenner.unicode()) {}

QString TMaskenEngine::Anzeige() const {
    return AusEinheiten(maske_.Anzeige());
}

QString TMaskenEngine::Text() const {
    return AusEinheiten(maske_.Text());
}

QString TMaskenEngine::Ausschnitt(int von, int bis) const {
    return AusEinheiten(maske_.Ausschnitt(von, bis));
}

void TMaskenEngine::TextSetzen(const QString& text) {
    maske_.TextSetzen(Einheiten(text));
}

void TMaskenEngine::TextAuflegen(const QString& text) {
    maske_.TextAuflegen(Einheiten(text));
}

QString TMaskenEngine::Inhalt() const {
    return AusEinheiten(maske_.Inhalt());
}

void TMaskenEngine::InhaltSetzen(const QString& inhalt) {
    maske_.InhaltSetzen(Einheiten(inhalt));
}

int TMaskenEngine::Eingeben(int cursor, const QString& text) {
    // Passes on TMaske's result unchanged; TMaskenFeld treats a negative value as refused input
    // and beeps.
    return maske_.Eingeben(cursor, Einheiten(text));
}

} // namespace plattform
