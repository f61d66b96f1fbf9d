#pragma once
// The linking code of both lists. The person list and every exam chain are doubly linked
// lists of nodes with `Nachfolger` and `Vorgaenger`; these procedures work on either node
// type, so that both lists link, unlink, step and read in exactly the same way.

#include "Datentypen.h"

#include <cstddef>

// Nodes lie anywhere in memory; in a pass over many of them, asking for the node this many
// places ahead lets the loads overlap instead of waiting for each in turn.
inline constexpr std::size_t Vorausschau = 8;

// Whether `k` has a predecessor and a successor; both false without a node.
template <class TKnoten> TNachbarn Nachbarn(const TKnoten* k) {
    if (k == nullptr) {
        return {false, false};
    }
    return {k->Vorgaenger != nullptr, k->Nachfolger != nullptr};
}

// The first node of the list that `k` is in.
template <class TKnoten> TKnoten* Anfang(TKnoten* k) {
    while (k->Vorgaenger != nullptr) {
        k = k->Vorgaenger;
    }
    return k;
}

// The last node of the list that `k` is in.
template <class TKnoten> TKnoten* Ende(TKnoten* k) {
    while (k->Nachfolger != nullptr) {
        k = k->Nachfolger;
    }
    return k;
}

// Copies the record of `k` into `puffer`; without a node, only marks the buffer empty.
template <class TKnoten, class TDaten> void Lesen(const TKnoten* k, TDaten& puffer) {
    if (k == nullptr) {
        LeerMarkieren(puffer);
    } else {
        puffer = k->Daten;
    }
}

// Puts `k` beside `anker`, on the side its link `hin` points to; `zurueck` is the link the
// other way. Linking behind and linking before are the same steps with the links exchanged.
template <auto hin, auto zurueck, class TKnoten> void Einhaengen(TKnoten* k, TKnoten* anker) {
    k->*zurueck = anker;
    k->*hin = anker->*hin;
    if (anker->*hin != nullptr) {
        (anker->*hin)->*zurueck = k;
    }
    anker->*hin = k;
}

// Puts `k` directly behind `nach`.
template <class TKnoten> void DahinterEinhaengen(TKnoten* k, TKnoten* nach) {
    Einhaengen<&TKnoten::Nachfolger, &TKnoten::Vorgaenger>(k, nach);
}

// Puts `k` directly before `vor`.
template <class TKnoten> void DavorEinhaengen(TKnoten* k, TKnoten* vor) {
    Einhaengen<&TKnoten::Vorgaenger, &TKnoten::Nachfolger>(k, vor);
}

// Takes `k` out of its list and clears its links. Returns the node that takes its place as the
// current one: its successor when it had one, otherwise its predecessor, otherwise null.
template <class TKnoten> TKnoten* Aushaengen(TKnoten* k) {
    TKnoten* const p = k->Vorgaenger;
    TKnoten* const s = k->Nachfolger;
    if (p != nullptr) {
        p->Nachfolger = s;
    }
    if (s != nullptr) {
        s->Vorgaenger = p;
    }
    k->Nachfolger = nullptr;
    k->Vorgaenger = nullptr;
    return s != nullptr ? s : p;
}

// Links `knotenAn(0)` to `knotenAn(anzahl - 1)` into one list in that order: the first has no
// predecessor, the last no successor.
template <class TKnotenAn> void Verketten(std::size_t anzahl, TKnotenAn knotenAn) {
    decltype(knotenAn(0)) vorher = nullptr;
    for (std::size_t i = 0; i < anzahl; ++i) {
        if (i + Vorausschau < anzahl) {
            __builtin_prefetch(knotenAn(i + Vorausschau), 1);
        }
        const auto k = knotenAn(i);
        k->Vorgaenger = vorher;
        if (vorher != nullptr) {
            vorher->Nachfolger = k;
        }
        vorher = k;
    }
    if (vorher != nullptr) {
        vorher->Nachfolger = nullptr;
    }
}
