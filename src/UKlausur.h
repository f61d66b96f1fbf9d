#pragma once
// The exam chain of the current person. Every operation works on AktuellePerson,
// AktuelleKlausur and KlausurPuffer; preconditions are the caller's to establish.

struct TNachbarn {
    bool Vorgaenger;
    bool Nachfolger;
};

// Start step of the module: no current exam.
void UKlausurStarten();

bool KeineKlausur();
void ZurErstenKlausur();
void ErsteKlausurAnlegen();
void KlausurEinfuegen();
void KlausurLesen();
void KlausurSchreiben();
void VorherigeKlausur();
void NaechsteKlausur();
TNachbarn KlausurNachbarn();
void KlausurLoeschen();
void KlausurenLoeschen();
