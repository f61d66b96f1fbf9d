#include "Datentypen.h"

#include <cstddef>

// A load creates a million nodes and more; from blocks, it pays neither a heap request nor a
// page fault every few nodes. Under a memory checker every node stays an allocation of its own.
constinit plattform::TKnotenspeicher Personenknotenspeicher{
    sizeof(TPersonKnoten), alignof(TPersonKnoten), plattform::TKnotenspeicher::TArt::UnterPruefung};
constinit plattform::TKnotenspeicher Klausurknotenspeicher{
    sizeof(TKlausurKnoten), alignof(TKlausurKnoten),
    plattform::TKnotenspeicher::TArt::UnterPruefung};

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
