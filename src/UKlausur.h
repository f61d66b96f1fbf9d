#pragma once
// The exam chain of the current person. Every operation works on AktuellePerson,
// AktuelleKlausur and KlausurPuffer; preconditions are the caller's to establish.

#include "Datentypen.h"

#include <string>

// Start step of the module: no current exam.
void UKlausurStarten();

bool KeineKlausur();
void ZurErstenKlausur();
void ErsteKlausurAnlegen();
void KlausurEinfuegen();
// Links a node made by the caller as KlausurEinfuegen links the one it makes from KlausurPuffer.
void KlausurEinhaengen(TKlausurKnoten* neu);
void KlausurLesen();
void KlausurSchreiben();
void VorherigeKlausur();
void NaechsteKlausur();
TNachbarn KlausurNachbarn();
void KlausurLoeschen();
void KlausurenLoeschen();

// The exam file (KlausurDatei) holds, for each person in turn, its exams and an end record.
// Both read or write one such group for the current person, from where the previous group
// ended, with AktuelleKlausur as their cursor; both return false on an input/output failure.
// KlausurenLesen inserts each exam read as KlausurEinfuegen would insert it from KlausurPuffer,
// but decoded straight into its node; KlausurPuffer afterwards holds the last record read, the
// group's end record.
bool KlausurenLesen();
bool KlausurenSchreiben();

// The same for any person and exam file, without the working state: reads the next group
// into the person's chain (which must be empty), each exam behind the one before, and returns
// the last exam read (null when the group has none); `endesatz` gets the group's end record.
// Writes the person's exams and an end record. Both fail with plattform::EEAFehler; the exams
// read before a failure stay in the chain.
TKlausurKnoten* KlausurgruppeLesen(plattform::TSatzDatei& datei, TPersonKnoten& person,
                                   TKlausur& endesatz);
void KlausurgruppeSchreiben(plattform::TSatzDatei& datei, const TPersonKnoten& person);
// The exam file's name for a person file's name: its last four characters replaced by
// ".kls", or ".kls" appended when it has fewer. Names are UTF-8; a character is never split.
std::string KlsDateiname(const std::string& personDatei);
