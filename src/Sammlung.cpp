/*
 * Releases, counts and builds collections: release and count walk from the head that Anfang finds,
 * and building appends each person behind the last one and each exam behind its person's last
 * exam.
 */
#include "Sammlung.h"

#include "Verkettung.h"

void SammlungFreigeben(TSammlung& sammlung) noexcept {
    if (sammlung.Person == nullptr) {
        return;
    }
    TPersonKnoten* p = Anfang(sammlung.Person);
    // The collection counts as empty before any node goes; its pair is left as it was.
    sammlung.Person = nullptr;
    while (p != nullptr) {
        // Each successor is read before its node is deleted.
        TPersonKnoten* const naechste = p->Nachfolger;
        for (TKlausurKnoten* k = p->Klausuren; k != nullptr;) {
            TKlausurKnoten* const naechsteKlausur = k->Nachfolger;
            delete k;
            k = naechsteKlausur;
        }
        delete p;
        p = naechste;
    }
}

std::size_t Personenzahl(const TSammlung& sammlung) {
    std::size_t n = 0;
    if (sammlung.Person != nullptr) {
        for (const TPersonKnoten* p = Anfang(sammlung.Person); p != nullptr; p = p->Nachfolger) {
            ++n;
        }
    }
    return n;
}

void TSammlungsaufbau::PersonAnhaengen(const TPerson& person) {
    auto* neu = new TPersonKnoten{person, nullptr, nullptr, nullptr};
    if (letztePerson_ != nullptr) {
        DahinterEinhaengen(neu, letztePerson_);
    } else {
        ziel_->Person = neu;
    }
    letztePerson_ = neu;
    // A new person starts an empty exam chain, so the next exam becomes its chain's head.
    letzteKlausur_ = nullptr;
}

void TSammlungsaufbau::KlausurAnhaengen(const TKlausur& klausur) {
    auto* neu = new TKlausurKnoten{klausur, nullptr, nullptr};
    if (letzteKlausur_ != nullptr) {
        DahinterEinhaengen(neu, letzteKlausur_);
    } else {
        // Needs a person appended before: the first exam goes to the last person's chain head.
        letztePerson_->Klausuren = neu;
    }
    letzteKlausur_ = neu;
}
