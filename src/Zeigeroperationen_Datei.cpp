#include "Datentypen.h"
#include "Datentypen_Dateibild.h"
#include "Sammlung.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Dateiersatz.h"
#include "kern/Meldung.h"

#include <utility>

bool Laden() {
    // The pair is read into a collection of its own; the list in memory is released only when
    // the whole pair has been read, so a mistaken or failed load loses nothing.
    TEigeneSammlung neu;
    const TLesebericht bericht = SammlungLesen(Quelldatei, neu, TZugriff::Bearbeiten);
    if (bericht.Fehler.Art != TPaarfehler::Keiner) {
        // The persons read before the failure were made and released again.
        AnzahlNew += static_cast<std::int32_t>(bericht.Personen);
        AnzahlDispose += static_cast<std::int32_t>(bericht.Personen);
        PaarfehlerMelden(bericht.Fehler.Art);
        return false;
    }

    // Release the old list as a load that empties the list first would have, then keep the
    // new one with the cursors and the last record read.
    AktuelleKlausur = nullptr;
    ListeLeeren();
    AnzahlNew += static_cast<std::int32_t>(bericht.Personen);
    Sammlung = neu.Loslassen();
    AktuelleKlausur = bericht.LetzteKlausur;
    if (AktuellePerson != nullptr) {
        KlausurPuffer = bericht.LetzterSatz; // every person read at least its end record
    }
    return true;
}

namespace {

bool SpeichernAls(plattform::TZielart art) {
    if (ListeLeer()) {
        plattform::MeldungZeigen("Liste ist leer!");
        return false;
    }
    if (SammlungSchreiben(Sammlung, Zieldatei, art).Art != TSchreibbericht::TArt::Geschrieben) {
        plattform::MeldungZeigen("Speichern fehlgeschlagen!");
        return false;
    }
    return true;
}

} // namespace

bool Speichern() {
    return SpeichernAls(plattform::TZielart::Ersetzen);
}

bool NeuSpeichern() {
    return SpeichernAls(plattform::TZielart::NurNeu);
}
