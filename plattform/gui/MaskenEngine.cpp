#include "MaskenEngine.h"

#include "Windows1252.h"

#include <algorithm>

namespace plattform {

namespace {

constexpr QChar unbesetzt = u' ';

} // namespace

TMaskenEngine::TMaskenEngine(const QString& vorlage, QChar datumstrenner) {
    // From the right, so that the pattern keeps any ";" of its own.
    QString muster = vorlage;
    const qsizetype letztes = muster.lastIndexOf(u';');
    if (letztes >= 0) {
        const QString leer = muster.mid(letztes + 1);
        muster.truncate(letztes);
        const qsizetype vorletztes = muster.lastIndexOf(u';');
        if (vorletztes >= 0) {
            literaleImText_ = muster.mid(vorletztes + 1) != u"0";
            muster.truncate(vorletztes);
            if (!leer.isEmpty()) {
                leerzeichen_ = leer.front();
            }
        } else {
            literaleImText_ = leer != u"0";
        }
    }

    bool gross = false;
    for (const QChar zeichen : muster) {
        switch (zeichen.unicode()) {
        case u'0':
            stellen_.push_back({TArt::ZifferPflicht, {}, gross});
            break;
        case u'9':
            stellen_.push_back({TArt::Ziffer, {}, gross});
            break;
        case u'L':
            stellen_.push_back({TArt::BuchstabePflicht, {}, gross});
            break;
        case u'l':
            stellen_.push_back({TArt::Buchstabe, {}, gross});
            break;
        case u'/':
            stellen_.push_back({TArt::Literal, datumstrenner, gross});
            break;
        case u'>':
            gross = true;
            break;
        case u'!':
            vonVorn_ = true;
            break;
        default:
            stellen_.push_back({TArt::Literal, zeichen, gross});
            break;
        }
    }
    for (const TStelle& stelle : stellen_) {
        inhalt_.append(stelle.art == TArt::Literal ? stelle.literal : unbesetzt);
    }
}

QString TMaskenEngine::Anzeige() const {
    QString anzeige = inhalt_;
    for (int i = 0; i < Laenge(); ++i) {
        if (Eingabestelle(i) && anzeige[i] == unbesetzt) {
            anzeige[i] = leerzeichen_;
        }
    }
    return anzeige;
}

QString TMaskenEngine::Text() const {
    return Ausschnitt(0, Laenge());
}

QString TMaskenEngine::Ausschnitt(int von, int bis) const {
    von = std::clamp(von, 0, Laenge());
    bis = std::clamp(bis, von, Laenge());
    if (literaleImText_) {
        return inhalt_.mid(von, bis - von);
    }
    QString text;
    for (int i = von; i < bis; ++i) {
        if (Eingabestelle(i)) {
            text.append(inhalt_[i]);
        }
    }
    return text;
}

QChar TMaskenEngine::AlsInhalt(QChar zeichen) const {
    return zeichen == leerzeichen_ ? unbesetzt : zeichen;
}

void TMaskenEngine::TextSetzen(const QString& text) {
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

    bool anIhremPlatz = text.size() == Laenge();
    for (int i = 0; anIhremPlatz && i < Laenge(); ++i) {
        anIhremPlatz = Eingabestelle(i) || text[i] == stellen_[i].literal;
    }
    if (anIhremPlatz) {
        for (int i = 0; i < Laenge(); ++i) {
            if (Eingabestelle(i)) {
                inhalt_[i] = AlsInhalt(text[i]);
            }
        }
        return;
    }

    qsizetype gelesen = 0;
    int i = 0;
    while (i <= Laenge()) {
        std::vector<int> lauf;
        while (i < Laenge() && Eingabestelle(i)) {
            lauf.push_back(i++);
        }
        QString stueck;
        if (i < Laenge()) {
            const qsizetype fund = text.indexOf(stellen_[i].literal, gelesen);
            const qsizetype ende = fund < 0 ? text.size() : fund;
            stueck = text.mid(gelesen, ende - gelesen);
            gelesen = fund < 0 ? text.size() : fund + 1;
        } else {
            stueck = text.mid(gelesen);
        }
        Einpassen(lauf, stueck);
        ++i; // past the literal
    }
}

void TMaskenEngine::Einpassen(const std::vector<int>& lauf, const QString& stueck) {
    const auto laenge = static_cast<qsizetype>(lauf.size());
    QString passend;
    if (stueck.size() >= laenge) {
        passend = vonVorn_ ? stueck.right(laenge) : stueck.left(laenge);
    } else if (vonVorn_) {
        passend = QString(laenge - stueck.size(), unbesetzt) + stueck;
    } else {
        passend = stueck + QString(laenge - stueck.size(), unbesetzt);
    }
    for (qsizetype k = 0; k < laenge; ++k) {
        inhalt_[lauf[static_cast<std::size_t>(k)]] = AlsInhalt(passend[k]);
    }
}

void TMaskenEngine::TextAuflegen(const QString& text) {
    for (int i = 0; i < Laenge(); ++i) {
        if (Eingabestelle(i)) {
            inhalt_[i] = i < text.size() ? AlsInhalt(text[i]) : unbesetzt;
        }
    }
}

void TMaskenEngine::InhaltSetzen(const QString& inhalt) {
    if (inhalt.size() == inhalt_.size()) {
        inhalt_ = inhalt;
    }
}

bool TMaskenEngine::Eingabestelle(int stelle) const {
    return stelle >= 0 && stelle < Laenge() &&
           stellen_[static_cast<std::size_t>(stelle)].art != TArt::Literal;
}

bool TMaskenEngine::Vollstaendig() const {
    for (int i = 0; i < Laenge(); ++i) {
        const TArt art = stellen_[static_cast<std::size_t>(i)].art;
        if ((art == TArt::ZifferPflicht || art == TArt::BuchstabePflicht) &&
            inhalt_[i] == unbesetzt) {
            return false;
        }
    }
    return true;
}

bool TMaskenEngine::Nimmt(int stelle, QChar zeichen) const {
    switch (stellen_[static_cast<std::size_t>(stelle)].art) {
    case TArt::ZifferPflicht:
    case TArt::Ziffer:
        return zeichen >= u'0' && zeichen <= u'9';
    case TArt::BuchstabePflicht:
    case TArt::Buchstabe:
        return zeichen.isLetter() && Windows1252Darstellbar(zeichen);
    case TArt::Literal:
        break;
    }
    return false;
}

QChar TMaskenEngine::Umgeformt(int stelle, QChar zeichen) const {
    if (!stellen_[static_cast<std::size_t>(stelle)].gross) {
        return zeichen;
    }
    // A capital the records cannot hold (the one of "µ") stays as typed.
    const QChar gross = zeichen.toUpper();
    return Windows1252Darstellbar(gross) ? gross : zeichen;
}

// Returns the cursor right behind what was typed (not moved past literals), or -1.
int TMaskenEngine::EinzelnEingeben(int cursor, QChar zeichen) {
    int stelle = cursor;
    while (stelle < Laenge() && !Eingabestelle(stelle)) {
        ++stelle;
    }
    if (stelle < Laenge() && Nimmt(stelle, zeichen)) {
        inhalt_[stelle] = Umgeformt(stelle, zeichen);
        return stelle + 1;
    }
    // A literal right behind the cursor's group of literals: the cursor skipped it a moment
    // ago, when the position before it was filled, so the key stands for that one.
    for (int i = cursor - 1; i >= 0 && !Eingabestelle(i); --i) {
        if (stellen_[static_cast<std::size_t>(i)].literal == zeichen) {
            return cursor;
        }
    }
    // A literal character jumps to behind that literal in the next group of literals.
    stelle = cursor;
    while (stelle < Laenge() && Eingabestelle(stelle)) {
        ++stelle;
    }
    for (; stelle < Laenge() && !Eingabestelle(stelle); ++stelle) {
        if (stellen_[static_cast<std::size_t>(stelle)].literal == zeichen) {
            return stelle + 1;
        }
    }
    return -1;
}

int TMaskenEngine::Eingeben(int cursor, const QString& text) {
    if (text.isEmpty()) {
        return -1;
    }
    TMaskenEngine neu = *this;
    cursor = std::clamp(cursor, 0, Laenge());
    for (const QChar zeichen : text) {
        cursor = neu.EinzelnEingeben(cursor, zeichen);
        if (cursor < 0) {
            return -1;
        }
    }
    *this = std::move(neu);
    return NaechsterHalt(cursor);
}

void TMaskenEngine::Leeren(int von, int bis) {
    for (int i = std::max(von, 0); i < std::min(bis, Laenge()); ++i) {
        if (Eingabestelle(i)) {
            inhalt_[i] = unbesetzt;
        }
    }
}

int TMaskenEngine::Rueckschritt(int cursor) {
    for (int i = std::min(cursor, Laenge()) - 1; i >= 0; --i) {
        if (Eingabestelle(i)) {
            inhalt_[i] = unbesetzt;
            return i;
        }
    }
    return -1;
}

int TMaskenEngine::Entfernen(int cursor) {
    for (int i = std::max(cursor, 0); i < Laenge(); ++i) {
        if (Eingabestelle(i)) {
            inhalt_[i] = unbesetzt;
            return NaechsterHalt(i + 1);
        }
    }
    return -1;
}

int TMaskenEngine::NaechsterHalt(int cursor) const {
    int i = std::clamp(cursor, 0, Laenge());
    while (i < Laenge() && !Eingabestelle(i)) {
        ++i;
    }
    return i;
}

int TMaskenEngine::VorigerHalt(int cursor) const {
    for (int i = std::min(cursor, Laenge()); i >= 0; --i) {
        if (i == Laenge() || Eingabestelle(i)) {
            return i;
        }
    }
    return NaechsterHalt(0);
}

} // namespace plattform
