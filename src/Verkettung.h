#pragma once
// Linking person nodes into one list in a given order, as sorting and loading do at the end.

#include "Datentypen.h"

#include <cstddef>

// Nodes lie anywhere in memory; in a pass over many of them, asking for the node this many
// places ahead lets the loads overlap instead of waiting for each in turn.
inline constexpr std::size_t Vorausschau = 8;

// Links `knotenAn(0)` to `knotenAn(anzahl - 1)` into one list in that order: the first has no
// predecessor, the last no successor.
template <class TKnotenAn> void Verketten(std::size_t anzahl, TKnotenAn knotenAn) {
    TPersonKnoten* vorher = nullptr;
    for (std::size_t i = 0; i < anzahl; ++i) {
        if (i + Vorausschau < anzahl) {
            __builtin_prefetch(knotenAn(i + Vorausschau), 1);
        }
        TPersonKnoten* const k = knotenAn(i);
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
