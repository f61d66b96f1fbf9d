// Sorting of the person list. The result is exactly that of a bubble sort that swaps a node
// with its successor while the two are out of order: a stable sort. It is reached here
// without the quadratic passes: a sorted list costs one walk, a list with one person out of
// place one walk and one move, anything else a stable sort on keys built once per node.

#include "Verkettung.h"
#include "Zeigeroperationen.h"
#include "kern/Meldung.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Key byte of one character; ß is the only character whose key has two bytes ("SS").
unsigned char Schluesselbyte(unsigned char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<unsigned char>(c - 'a' + 'A');
    }
    switch (c) {
    case 0xC0:
    case 0xC1:
    case 0xC2:
    case 0xC4:
        return 'A';
    case 0xC8:
    case 0xC9:
    case 0xCA:
        return 'E';
    case 0xCC:
    case 0xCD:
    case 0xCE:
        return 'I';
    case 0xD2:
    case 0xD3:
    case 0xD4:
    case 0xD6:
        return 'O';
    case 0xD9:
    case 0xDA:
    case 0xDB:
    case 0xDC:
        return 'U';
    case 0xDF:
        return 'S';
    default:
        return c;
    }
}

constexpr unsigned char Eszett = 0xDF;

void NormalisiertAnhaengen(std::string& ziel, std::string_view text) {
    for (const char zeichen : text) {
        const auto c = static_cast<unsigned char>(zeichen);
        ziel += static_cast<char>(Schluesselbyte(c));
        if (c == Eszett) {
            ziel += 'S';
        }
    }
}

// The key bytes of a text, one at a time, without building the key.
class TSchluesselstrom {
public:
    explicit TSchluesselstrom(std::string_view text)
        : text_(text) {}

    // Next key byte, or -1 at the end.
    int naechstes() {
        if (zweitesS_) {
            zweitesS_ = false;
            return 'S';
        }
        if (pos_ == text_.size()) {
            return -1;
        }
        const auto c = static_cast<unsigned char>(text_[pos_++]);
        zweitesS_ = c == Eszett;
        return Schluesselbyte(c);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    bool zweitesS_ = false;
};

bool NameGroesser(const TPersonKnoten* a, const TPersonKnoten* b) {
    return NamenVergleichen(a->Daten.Name.text(), b->Daten.Name.text()) > 0;
}

bool NummerGroesser(const TPersonKnoten* a, const TPersonKnoten* b) {
    return a->Daten.Matrikelnummer > b->Daten.Matrikelnummer;
}

// Where the list is out of order: the pairs (a, b) of neighbours with a greater than b.
struct TBruch {
    TPersonKnoten* vorn;
    TPersonKnoten* hinten;
};

struct TDurchsicht {
    std::vector<TPersonKnoten*> knoten; // the whole list from its head
    std::size_t brueche = 0;
    TBruch letzterBruch{};
};

// Walks the whole list once, from the cursor back to the head and from the cursor on to the
// end, collecting the nodes in list order and counting the breaks. This is the only walk
// along the links; everything after it works on the collected nodes. The two directions are
// walked in step, so that the loads of both chains overlap: each step waits for a node that
// lies anywhere in memory.
template <class Groesser> TDurchsicht Durchsehen(Groesser groesser) {
    TDurchsicht d;
    const auto bruch = [&d](TPersonKnoten* vorn, TPersonKnoten* hinten) {
        ++d.brueche;
        d.letzterBruch = {vorn, hinten};
    };
    std::vector<TPersonKnoten*> davor; // from the cursor's predecessor back to the head
    std::vector<TPersonKnoten*> ab{AktuellePerson}; // from the cursor to the end
    TPersonKnoten* zurueck = AktuellePerson;
    TPersonKnoten* vor = AktuellePerson;
    while (zurueck != nullptr || vor != nullptr) {
        if (zurueck != nullptr) {
            TPersonKnoten* const p = zurueck->Vorgaenger;
            if (p != nullptr) {
                if (groesser(p, zurueck)) {
                    bruch(p, zurueck);
                }
                davor.push_back(p);
            }
            zurueck = p;
        }
        if (vor != nullptr) {
            TPersonKnoten* const n = vor->Nachfolger;
            if (n != nullptr) {
                if (groesser(vor, n)) {
                    bruch(vor, n);
                }
                ab.push_back(n);
            }
            vor = n;
        }
    }
    d.knoten.reserve(davor.size() + ab.size());
    d.knoten.assign(davor.rbegin(), davor.rend());
    d.knoten.insert(d.knoten.end(), ab.begin(), ab.end());
    return d;
}

// One break (v, h) splits the list into two sorted runs. When taking v out leaves the
// rest sorted, the stable order is: v moved on into the second run, before the first node
// not smaller than v. When taking h out does, h moves back into the first run, behind the
// last node not greater than h. Returns false when neither holds.
template <class Groesser> bool EinzelnVersetzen(Groesser groesser, TBruch bruch) {
    TPersonKnoten* v = bruch.vorn;
    TPersonKnoten* h = bruch.hinten;
    if (v->Vorgaenger == nullptr || !groesser(v->Vorgaenger, h)) {
        TPersonKnoten* ziel = h;
        while (ziel->Nachfolger != nullptr && groesser(v, ziel->Nachfolger)) {
            ziel = ziel->Nachfolger;
        }
        Aushaengen(v);
        DahinterEinhaengen(v, ziel);
        return true;
    }
    if (h->Nachfolger == nullptr || !groesser(v, h->Nachfolger)) {
        TPersonKnoten* ziel = v;
        while (ziel->Vorgaenger != nullptr && groesser(ziel->Vorgaenger, h)) {
            ziel = ziel->Vorgaenger;
        }
        Aushaengen(h);
        DavorEinhaengen(h, ziel);
        return true;
    }
    return false;
}

void Vorausladen(const std::vector<TPersonKnoten*>& knoten, std::size_t i) {
    if (i + Vorausschau < knoten.size()) {
        __builtin_prefetch(knoten[i + Vorausschau], 1);
    }
}

void NachNummerStabilSortieren(const std::vector<TPersonKnoten*>& knoten) {
    struct TEintrag {
        std::int32_t nummer;
        TPersonKnoten* knoten;
    };
    std::vector<TEintrag> eintraege;
    eintraege.reserve(knoten.size());
    for (std::size_t i = 0; i < knoten.size(); ++i) {
        Vorausladen(knoten, i);
        eintraege.push_back({knoten[i]->Daten.Matrikelnummer, knoten[i]});
    }
    std::stable_sort(eintraege.begin(), eintraege.end(),
                     [](const TEintrag& a, const TEintrag& b) { return a.nummer < b.nummer; });
    Verketten(eintraege.size(), [&eintraege](std::size_t i) { return eintraege[i].knoten; });
}

void NachNameStabilSortieren(const std::vector<TPersonKnoten*>& knoten) {
    // Every key is built once, into one block of text. Its first eight bytes, read as one
    // big-endian number with zeros behind a shorter key, decide most comparisons at once;
    // only when they are equal are the whole keys compared.
    struct TEintrag {
        std::uint64_t anfangsbytes;
        std::uint32_t anfang;
        std::uint32_t laenge;
        TPersonKnoten* knoten;
    };
    std::string schluessel;
    schluessel.reserve(knoten.size() * 12);
    std::vector<TEintrag> eintraege;
    eintraege.reserve(knoten.size());
    for (std::size_t i = 0; i < knoten.size(); ++i) {
        Vorausladen(knoten, i);
        const std::size_t anfang = schluessel.size();
        NormalisiertAnhaengen(schluessel, knoten[i]->Daten.Name.text());
        const std::size_t laenge = schluessel.size() - anfang;
        std::uint64_t anfangsbytes = 0;
        for (std::size_t j = 0; j < 8; ++j) {
            const auto byte = j < laenge ? static_cast<unsigned char>(schluessel[anfang + j]) : 0;
            anfangsbytes = anfangsbytes << 8 | byte;
        }
        eintraege.push_back({anfangsbytes, static_cast<std::uint32_t>(anfang),
                             static_cast<std::uint32_t>(laenge), knoten[i]});
    }
    const std::string_view alle = schluessel;
    std::stable_sort(eintraege.begin(), eintraege.end(),
                     [alle](const TEintrag& a, const TEintrag& b) {
                         if (a.anfangsbytes != b.anfangsbytes) {
                             return a.anfangsbytes < b.anfangsbytes;
                         }
                         return alle.substr(a.anfang, a.laenge) < alle.substr(b.anfang, b.laenge);
                     });
    Verketten(eintraege.size(), [&eintraege](std::size_t i) { return eintraege[i].knoten; });
}

template <class Groesser> void SortierenMit(Groesser groesser, bool nachName) {
    const TDurchsicht d = Durchsehen(groesser);
    if (d.brueche == 0) {
        return;
    }
    if (d.brueche == 1 && EinzelnVersetzen(groesser, d.letzterBruch)) {
        return;
    }
    if (nachName) {
        NachNameStabilSortieren(d.knoten);
    } else {
        NachNummerStabilSortieren(d.knoten);
    }
}

} // namespace

std::string Normalisieren(std::string_view text) {
    std::string schluessel;
    schluessel.reserve(text.size() + 2);
    NormalisiertAnhaengen(schluessel, text);
    return schluessel;
}

int NamenVergleichen(std::string_view a, std::string_view b) {
    // Equal bytes give equal key bytes, so the comparison can start behind the common prefix.
    const auto unterschied = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const auto gemeinsam = static_cast<std::size_t>(unterschied.first - a.begin());
    TSchluesselstrom x(a.substr(gemeinsam));
    TSchluesselstrom y(b.substr(gemeinsam));
    for (;;) {
        const int cx = x.naechstes();
        const int cy = y.naechstes();
        if (cx != cy) {
            return cx < cy ? -1 : 1;
        }
        if (cx < 0) {
            return 0;
        }
    }
}

void Tauschen() {
    // The successor goes before the current node: P, C, S, T becomes P, S, C, T, and the
    // current node stays current.
    TPersonKnoten* s = AktuellePerson->Nachfolger;
    Aushaengen(s);
    DavorEinhaengen(s, AktuellePerson);
}

void Sortieren(std::uint8_t modus) {
    if (ListeLeer()) {
        plattform::MeldungZeigen("War nicht viel zu tun!");
        return;
    }
    // Nodes are relinked, never copied: the current node stays current.
    if (modus == SortierungMatrikelnummer) {
        SortierenMit(NummerGroesser, false);
    } else {
        SortierenMit(NameGroesser, true);
    }
}
