/*
 * Keeps the exam chain of the current person as a doubly linked list whose head is stored in
 * AktuellePerson->Klausuren, with AktuelleKlausur as the cursor and KlausurPuffer as the record
 * exchanged with callers. New nodes are copies of KlausurPuffer, linked behind the cursor, and the
 * new node becomes current. Deleting takes the node out and moves the person's head pointer on
 * when the head itself goes.
 */
#include "UKlausur.h"

#include "Datentypen.h"
#include "Verkettung.h"

void UKlausurStarten() {
    AktuelleKlausur = nullptr;
}

bool KeineKlausur() {
    return AktuelleKlausur == nullptr;
}

void ZurErstenKlausur() {
    AktuelleKlausur = AktuellePerson != nullptr ? AktuellePerson->Klausuren : nullptr;
}

namespace {

void AlsErsteEinhaengen(TKlausurKnoten* neu) {
    AktuellePerson->Klausuren = neu;
    AktuelleKlausur = neu;
}

} // namespace

void ErsteKlausurAnlegen() {
    AlsErsteEinhaengen(new TKlausurKnoten{KlausurPuffer, nullptr, nullptr});
}

void KlausurEinhaengen(TKlausurKnoten* neu) {
    if (KeineKlausur()) {
        AlsErsteEinhaengen(neu);
        return;
    }
    DahinterEinhaengen(neu, AktuelleKlausur);
    AktuelleKlausur = neu;
}

void KlausurEinfuegen() {
    // The node is obtained before anything is linked, so a failed allocation changes nothing.
    KlausurEinhaengen(new TKlausurKnoten{KlausurPuffer, nullptr, nullptr});
}

void KlausurLesen() {
    Lesen(AktuelleKlausur, KlausurPuffer);
}

void KlausurSchreiben() {
    AktuelleKlausur->Daten = KlausurPuffer;
}

void VorherigeKlausur() {
    AktuelleKlausur = AktuelleKlausur->Vorgaenger;
    KlausurLesen();
}

void NaechsteKlausur() {
    AktuelleKlausur = AktuelleKlausur->Nachfolger;
    KlausurLesen();
}

TNachbarn KlausurNachbarn() {
    return Nachbarn(AktuelleKlausur);
}

void KlausurLoeschen() {
    TKlausurKnoten* c = AktuelleKlausur;
    // Both flags are taken before Aushaengen, which clears the node's links.
    const bool erste = c->Vorgaenger == nullptr;
    const bool einzige = erste && c->Nachfolger == nullptr;
    // The successor becomes current when there is one, otherwise the predecessor.
    AktuelleKlausur = Aushaengen(c);
    if (erste) {
        // For a chain A, B, deleting A makes B current and B the new head; deleting the only node
        // stores null.
        AktuellePerson->Klausuren = AktuelleKlausur;
    }
    if (einzige) {
        LeerMarkieren(KlausurPuffer);
    }
    delete c;
}

void KlausurenLoeschen() {
    ZurErstenKlausur();
    // Each pass deletes the head, and the successor it leaves current is the new head; the last
    // deletion returns null, which ends the loop.
    while (!KeineKlausur()) {
        KlausurLoeschen();
    }
}
