/*
 * Builds the memory picture by walking the person list from its head and each person's exam chain.
 * For every node it records the address, links and raw data bytes. It also records both cursors,
 * both buffers and the count of nodes created but not yet disposed.
 */
#include "Speicherabbild.h"

#include "Datentypen.h"
#include "Invarianten.h"

namespace {

// Copies the sizeof(T) bytes of the object as they lie in memory, so a change anywhere in a record
// shows, not only in fields compared one by one.
template <typename T> std::vector<unsigned char> Bytes(const T& satz) {
    const auto* anfang = reinterpret_cast<const unsigned char*>(&satz);
    return {anfang, anfang + sizeof satz};
}

} // namespace

TSpeicherabbild Speicherabbild() {
    TSpeicherabbild abbild{
        AktuellePerson,           AktuelleKlausur, Bytes(PersonPuffer), Bytes(KlausurPuffer), {},
        AnzahlNew - AnzahlDispose};
    for (const TPersonKnoten* p : PersonenknotenVomAnfang()) {
        // A person node keeps its exam chain pointer; the exam nodes that follow record null
        // there.
        abbild.knoten.push_back({p, p->Nachfolger, p->Vorgaenger, p->Klausuren, Bytes(p->Daten)});
        for (const TKlausurKnoten* k : KlausurknotenVon(p)) {
            abbild.knoten.push_back({k, k->Nachfolger, k->Vorgaenger, nullptr, Bytes(k->Daten)});
        }
    }
    return abbild;
}

void PrintTo(const TSpeicherabbild& abbild, std::ostream* aus) {
    *aus << "{Person " << abbild.aktuellePerson << ", Klausur " << abbild.aktuelleKlausur << ", "
         << abbild.knoten.size() << " Knoten, lebend " << abbild.lebendeKnoten << "}";
}
