#pragma once
// A complete picture of the working state in memory: every node with its address, links and
// record bytes, both cursors and both buffers. Two pictures are equal exactly when nothing
// in memory changed in between.

#include <cstdint>
#include <ostream>
#include <vector>

struct TKnotenabbild {
    const void* knoten;
    const void* nachfolger;
    const void* vorgaenger;
    const void* klausuren; // exams of a person node; null for an exam node
    std::vector<unsigned char> daten;
    bool operator==(const TKnotenabbild&) const = default;
};

struct TSpeicherabbild {
    const void* aktuellePerson;
    const void* aktuelleKlausur;
    std::vector<unsigned char> personPuffer;
    std::vector<unsigned char> klausurPuffer;
    std::vector<TKnotenabbild> knoten; // each person, then its exams, from the head
    std::int32_t lebendeKnoten;        // AnzahlNew - AnzahlDispose
    bool operator==(const TSpeicherabbild&) const = default;
};

TSpeicherabbild Speicherabbild();

// For test failure output: a short summary instead of every byte.
void PrintTo(const TSpeicherabbild& abbild, std::ostream* aus);
