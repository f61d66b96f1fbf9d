#include "Datentypen.h"
#include "Datentypen_Dateibild.h"
#include "UKlausur.h"
#include "Verkettung.h"
#include "Zeigeroperationen.h"
#include "kern/Dateiersatz.h"
#include "kern/Meldung.h"
#include "kern/SatzDatei.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Insertion while loading. The list is built from empty by insertions only, so it stays in
// number order, and where each person ends up follows from the file alone: a person goes
// before the head when its number is not greater than every number read before it, otherwise
// behind the last person with its number. So within the persons of one number, those that
// went before the head come first, the last read first, and the others follow in the order
// read. No insertion walks the list. As long as each person goes to the end (its number is not
// below the one before, and above the first one's), as in a file saved in number order, it is
// linked as it is read; from the first that does not on, the persons are linked once, in their
// order, at the end.
class TLadeliste {
public:
    TLadeliste() = default;
    TLadeliste(const TLadeliste&) = delete;
    TLadeliste& operator=(const TLadeliste&) = delete;

    // Whatever happens, every node read is linked, so that releasing the list releases it.
    ~TLadeliste() {
        if (amEnde_) {
            if (letzter_ != nullptr) {
                AktuellePerson = letzter_;
            }
        } else if (!verkettet_) {
            Verketten(knoten_.size(), [this](std::size_t i) { return knoten_[i]; });
            AktuellePerson = knoten_.back();
        }
    }

    // As many persons as the file holds: the room taken once they stop going to the end.
    void Vorsehen(std::size_t anzahl) { erwartet_ = anzahl; }

    // Makes the node of the next person read, decoding its record straight into it, and
    // makes it current, so that its exams join it.
    void Aufnehmen(TSatzbild bild) {
        if (amEnde_) {
            auto* neu = new TPersonKnoten(bild);
            ++AnzahlNew;
            if (letzter_ != nullptr) {
                DahinterEinhaengen(neu, letzter_);
            } else {
                erster_ = neu;
            }
            // Behind the last person with its number is the end while none read before has a
            // greater one; before the head when all read before have its number.
            const std::int32_t n = neu->Daten.Matrikelnummer;
            const bool steigt = letzter_ == nullptr || (n >= letzter_->Daten.Matrikelnummer &&
                                                        n > erster_->Daten.Matrikelnummer);
            letzter_ = neu;
            AktuellePerson = neu;
            if (!steigt) {
                Ausbreiten();
            }
            return;
        }
        // Room first, so that nothing after the allocation can fail.
        if (knoten_.size() == knoten_.capacity()) {
            Platz(2 * knoten_.size() + 64);
        }
        auto* neu = new TPersonKnoten(bild);
        ++AnzahlNew;
        Einordnen(neu);
        AktuellePerson = neu;
    }

    // Links all persons in their order and makes the first current.
    void Abschliessen() {
        if (amEnde_) {
            AktuellePerson = erster_;
            letzter_ = nullptr;
            return;
        }
        std::sort(platz_.begin(), platz_.end());
        std::vector<TPersonKnoten*> geordnet;
        geordnet.reserve(knoten_.size());
        for (const auto& p : platz_) {
            geordnet.push_back(knoten_[p.index]);
        }
        Verketten(geordnet.size(), [&geordnet](std::size_t i) { return geordnet[i]; });
        verkettet_ = true;
        AktuellePerson = geordnet.empty() ? nullptr : geordnet.front();
    }

private:
    struct TPlatz {
        std::int32_t nummer;
        std::uint32_t gruppe; // 0: went before the head, 1: went behind its number
        std::uint32_t rang;
        std::uint32_t index; // into knoten_

        bool operator<(const TPlatz& b) const {
            return std::tie(nummer, gruppe, rang) < std::tie(b.nummer, b.gruppe, b.rang);
        }
    };

    void Platz(std::size_t anzahl) {
        knoten_.reserve(anzahl);
        platz_.reserve(anzahl);
    }

    void Einordnen(TPersonKnoten* neu) {
        const std::int32_t n = neu->Daten.Matrikelnummer;
        const bool vorDenKopf = knoten_.empty() || n <= kleinste_;
        kleinste_ = knoten_.empty() ? n : std::min(kleinste_, n);
        const auto index = static_cast<std::uint32_t>(knoten_.size());
        knoten_.push_back(neu);
        // Within one number: those before the head, the last read first, then the others.
        platz_.push_back({n, vorDenKopf ? 0u : 1u, vorDenKopf ? ~index : index, index});
    }

    // The last person read did not go to the end: all read so far go into the order of
    // the general case, still linked in the order read until the end.
    void Ausbreiten() {
        // Should this fail, all read are still one list in the order read.
        Platz(erwartet_);
        for (TPersonKnoten* k = erster_; k != nullptr; k = k->Nachfolger) {
            Einordnen(k);
        }
        amEnde_ = false;
    }

    bool amEnde_ = true;              // each person read went to the end
    TPersonKnoten* erster_ = nullptr; // while each went to the end, linked as read
    TPersonKnoten* letzter_ = nullptr;
    std::size_t erwartet_ = 0;
    std::vector<TPersonKnoten*> knoten_; // in the order read
    std::vector<TPlatz> platz_;
    std::int32_t kleinste_ = 0;
    bool verkettet_ = false;
};

// The exam file is closed however a load or a save ends.
struct TKlausurDateiSchliessen {
    TKlausurDateiSchliessen() = default;
    TKlausurDateiSchliessen(const TKlausurDateiSchliessen&) = delete;
    TKlausurDateiSchliessen& operator=(const TKlausurDateiSchliessen&) = delete;
    ~TKlausurDateiSchliessen() { KlausurDatei.Verwerfen(); }
};

// Reads the pair into a new list; AktuellePerson is null at the start.
TPaarfehler PaarLesen() {
    TKlausurDateiSchliessen schliessen;
    // A save that ended between putting its two files in place is completed first, so
    // that the pair read is never part old and part new.
    PaarVorbereiten(Quelldatei);
    TPaarleser leser(KlausurDatei);
    const TPaarfehler fehler = leser.Oeffnen(Quelldatei, KlsDateiname(Quelldatei));
    if (fehler != TPaarfehler::Keiner) {
        return fehler;
    }
    TLadeliste liste;
    liste.Vorsehen(leser.Personenzahl());
    Personenknotenspeicher.Vorsehen(leser.Personenzahl());
    Klausurknotenspeicher.Vorsehen(leser.KlausurenHoechstens());
    while (const unsigned char* bild = leser.NaechstesPersonbild()) {
        liste.Aufnehmen(TSatzbild{bild});
        if (!KlausurenLesen()) {
            return TPaarfehler::Oeffnen;
        }
    }
    liste.Abschliessen();
    leser.Schliessen();
    return TPaarfehler::Keiner;
}

// Writes the list, from its first person on, to fresh files and puts them in place of the
// pair named by Zieldatei only when both are complete.
void PaarSchreiben(plattform::TZielart art) {
    PaarVorbereiten(Zieldatei);
    plattform::TSatzDatei personDatei;
    plattform::TDateiersatz personErsatz(personDatei, Zieldatei, art);
    plattform::TDateiersatz klausurErsatz(KlausurDatei, KlsDateiname(Zieldatei), art);
    personErsatz.Anlegen(PersonSatzgroesse);
    klausurErsatz.Anlegen(KlausurSatzgroesse);

    ZumAnfang();
    for (;;) {
        const TPerson kopie = AktuellePerson->Daten;
        if (!KlausurenSchreiben()) {
            throw plattform::EEAFehler("Klausuren nicht geschrieben");
        }
        personDatei.Schreiben(PersonBild(kopie));
        if (AktuellePerson->Nachfolger == nullptr) {
            break;
        }
        AktuellePerson = AktuellePerson->Nachfolger;
    }
    // The person file last: the journal of the replacement lies beside it.
    plattform::TDateiersatz* const ersaetze[] = {&klausurErsatz, &personErsatz};
    plattform::Einsetzen(ersaetze);
}

// Puts both cursors back however a save ends.
class TCursorZuruecksetzen {
public:
    TCursorZuruecksetzen()
        : person_(AktuellePerson)
        , klausur_(AktuelleKlausur) {}
    TCursorZuruecksetzen(const TCursorZuruecksetzen&) = delete;
    TCursorZuruecksetzen& operator=(const TCursorZuruecksetzen&) = delete;
    ~TCursorZuruecksetzen() {
        AktuellePerson = person_;
        AktuelleKlausur = klausur_;
    }

private:
    TPersonKnoten* person_;
    TKlausurKnoten* klausur_;
};

} // namespace

void PaarVorbereiten(const std::string& personDatei) {
    plattform::Nachholen(personDatei);
    // The person file last: a save's journal lies beside it.
    const std::string dateien[] = {KlsDateiname(personDatei), personDatei};
    plattform::UeberbleibselEntfernen(dateien);
}

bool Laden() {
    // The pair is read into a fresh list; the list in memory is released only when the whole
    // pair has been read, so a mistaken or failed load loses nothing.
    TPersonKnoten* const altePerson = AktuellePerson;
    TKlausurKnoten* const alteKlausur = AktuelleKlausur;
    const TPerson alterPersonPuffer = PersonPuffer;
    const TKlausur alterKlausurPuffer = KlausurPuffer;
    const auto altesZurueck = [&] {
        AktuelleKlausur = nullptr;
        ListeLeeren();
        AktuellePerson = altePerson;
        AktuelleKlausur = alteKlausur;
        PersonPuffer = alterPersonPuffer;
        KlausurPuffer = alterKlausurPuffer;
    };

    AktuellePerson = nullptr;
    AktuelleKlausur = nullptr;
    TPaarfehler ergebnis = TPaarfehler::Oeffnen;
    try {
        // The new list in blocks of its own, so that the old one's go back whole.
        const plattform::TKnotenspeicher::TEigeneBloecke eigenePersonen(Personenknotenspeicher);
        const plattform::TKnotenspeicher::TEigeneBloecke eigeneKlausuren(Klausurknotenspeicher);
        ergebnis = PaarLesen();
    } catch (const plattform::EEAFehler&) {
        ergebnis = TPaarfehler::Oeffnen;
    } catch (...) {
        altesZurueck();
        throw;
    }
    if (ergebnis != TPaarfehler::Keiner) {
        altesZurueck();
        PaarfehlerMelden(ergebnis);
        return false;
    }

    // Release the old list as a load that empties the list first would have, then keep the
    // new one with the cursors and the last record read.
    TPersonKnoten* const neuePerson = AktuellePerson;
    TKlausurKnoten* const neueKlausur = AktuelleKlausur;
    const TKlausur letzterSatz = KlausurPuffer;
    KlausurPuffer = alterKlausurPuffer;
    AktuellePerson = altePerson;
    AktuelleKlausur = nullptr;
    ListeLeeren();
    AktuellePerson = neuePerson;
    AktuelleKlausur = neueKlausur;
    if (neuePerson != nullptr) {
        KlausurPuffer = letzterSatz; // every person read at least its end record
    }
    PersonPuffer = alterPersonPuffer;
    return true;
}

namespace {

bool SpeichernAls(plattform::TZielart art) {
    if (ListeLeer()) {
        plattform::MeldungZeigen("Liste ist leer!");
        return false;
    }
    bool gespeichert = false;
    {
        const TCursorZuruecksetzen zuruecksetzen;
        try {
            PaarSchreiben(art);
            gespeichert = true;
        } catch (const plattform::EEAFehler&) {
            gespeichert = false;
        }
    }
    if (!gespeichert) {
        plattform::MeldungZeigen("Speichern fehlgeschlagen!");
    }
    return gespeichert;
}

} // namespace

bool Speichern() {
    return SpeichernAls(plattform::TZielart::Ersetzen);
}

bool NeuSpeichern() {
    return SpeichernAls(plattform::TZielart::NurNeu);
}
