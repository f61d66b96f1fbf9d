#include "Datentypen.h"

#include <cstddef>

// A load creates a million nodes and more; from blocks, it pays neither a heap request nor a
// page fault every few nodes.
constinit plattform::TKnotenspeicher Personenknotenspeicher{sizeof(TPersonKnoten),
                                                            alignof(TPersonKnoten)};
constinit plattform::TKnotenspeicher Klausurknotenspeicher{sizeof(TKlausurKnoten),
                                                           alignof(TKlausurKnoten)};

void* TPersonKnoten::operator new(std::size_t) {
    return Personenknotenspeicher.Anfordern();
}

void TPersonKnoten::operator delete(void* knoten) noexcept {
    Personenknotenspeicher.Freigeben(knoten);
}

void* TKlausurKnoten::operator new(std::size_t) {
    return Klausurknotenspeicher.Anfordern();
}

void TKlausurKnoten::operator delete(void* knoten) noexcept {
    Klausurknotenspeicher.Freigeben(knoten);
}
