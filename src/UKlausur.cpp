#include "UKlausur.h"

#include "Datentypen.h"

void UKlausurStarten() {
    AktuelleKlausur = nullptr;
}

bool KeineKlausur() {
    return AktuelleKlausur == nullptr;
}

void ZurErstenKlausur() {
    AktuelleKlausur = AktuellePerson != nullptr ? AktuellePerson->Klausuren : nullptr;
}

void ErsteKlausurAnlegen() {
    auto* neu = new TKlausurKnoten{KlausurPuffer, nullptr, nullptr};
    AktuellePerson->Klausuren = neu;
    AktuelleKlausur = neu;
}

void KlausurEinfuegen() {
    if (KeineKlausur()) {
        ErsteKlausurAnlegen();
        return;
    }
    // The node is obtained before anything is linked, so a failed allocation changes nothing.
    auto* neu = new TKlausurKnoten{KlausurPuffer, nullptr, nullptr};
    TKlausurKnoten* c = AktuelleKlausur;
    neu->Nachfolger = c->Nachfolger;
    neu->Vorgaenger = c;
    if (c->Nachfolger != nullptr) {
        c->Nachfolger->Vorgaenger = neu;
    }
    c->Nachfolger = neu;
    AktuelleKlausur = neu;
}

void KlausurLesen() {
    if (KeineKlausur()) {
        KlausurPuffer.Fachname.leeren();
    } else {
        KlausurPuffer = AktuelleKlausur->Daten;
    }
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
    if (KeineKlausur()) {
        return {false, false};
    }
    return {AktuelleKlausur->Vorgaenger != nullptr, AktuelleKlausur->Nachfolger != nullptr};
}

void KlausurLoeschen() {
    TKlausurKnoten* c = AktuelleKlausur;
    TKlausurKnoten* p = c->Vorgaenger;
    TKlausurKnoten* s = c->Nachfolger;
    if (p == nullptr && s != nullptr) {
        s->Vorgaenger = nullptr;
        AktuelleKlausur = s;
        AktuellePerson->Klausuren = s;
    } else if (p != nullptr && s == nullptr) {
        p->Nachfolger = nullptr;
        AktuelleKlausur = p;
    } else if (p != nullptr && s != nullptr) {
        p->Nachfolger = s;
        s->Vorgaenger = p;
        AktuelleKlausur = s;
    } else {
        AktuelleKlausur = nullptr;
        AktuellePerson->Klausuren = nullptr;
        KlausurPuffer.Fachname.leeren();
    }
    c->Nachfolger = nullptr;
    c->Vorgaenger = nullptr;
    delete c;
}

void KlausurenLoeschen() {
    ZurErstenKlausur();
    while (!KeineKlausur()) {
        KlausurLoeschen();
    }
}
