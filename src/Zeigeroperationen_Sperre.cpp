#include "Datentypen.h"
#include "Sammlung.h"
#include "Zeigeroperationen.h"
#include "kern/Meldung.h"
#include "kern/SatzDatei.h"
#include "kern/Sperre.h"

#include <ctime>
#include <filesystem>
#include <string>

namespace {

bool Fragen(const std::string& text, const char* tun) {
    return plattform::FrageStellen(text, tun, "Abbrechen");
}

// Someone else's lock on the pair of `personDatei`: the user decides with `tun`.
bool SperreAchten(const std::string& personDatei, const char* tun) {
    const auto vermerk = plattform::SperreLesen(personDatei);
    return !vermerk || !plattform::SperreGehalten(*vermerk) ||
           Fragen(plattform::SperrSatz(personDatei, *vermerk), tun);
}

// The program holds the lock of the collection's pair, and no other.
void SperreUebernehmen() {
    const std::string& paar = Sammlung.Paar.PersonDatei;
    if (!GesperrtesPaar.empty() && GesperrtesPaar != paar) {
        plattform::SperreAufheben(GesperrtesPaar);
    }
    GesperrtesPaar.clear();
    try {
        plattform::SperreSetzen(paar, static_cast<std::int64_t>(std::time(nullptr)));
        GesperrtesPaar = paar;
    } catch (const plattform::EEAFehler&) {
        // A folder we may read but not write: the pair is worked on without a lock.
    }
}

} // namespace

bool LadenErlaubt() {
    return SperreAchten(Quelldatei, "Trotzdem laden");
}

bool SpeichernErlaubt() {
    if (ListeLeer()) {
        return true; // Speichern refuses it with its own message
    }
    if (!DasselbePaar(Sammlung.Paar, Zieldatei)) {
        return SperreAchten(Zieldatei, "Trotzdem speichern");
    }
    return !PaarGeaendert(Sammlung.Paar) ||
           Fragen("Die Datei \"" + std::filesystem::path(Zieldatei).filename().string() +
                      "\" wurde seit dem Laden von einem anderen Programm geändert. Speichern "
                      "überschreibt diese Änderungen.",
                  "Trotzdem speichern");
}

void SperreNachLaden() {
    // Loaded now: the note says so, also for the pair held before.
    SperreUebernehmen();
}

void SperreNachSpeichern() {
    if (GesperrtesPaar != Sammlung.Paar.PersonDatei) {
        SperreUebernehmen();
    }
}

void ZeigeroperationenBeenden() {
    if (!GesperrtesPaar.empty()) {
        plattform::SperreAufheben(GesperrtesPaar);
        GesperrtesPaar.clear();
    }
}
