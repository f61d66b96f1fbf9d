#include "Datentypen_Dateibild.h"
#include "Sammlung.h"
#include "UKlausur.h"
#include "Verkettung.h"
#include "kern/Dateiersatz.h"
#include "kern/SatzDatei.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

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
    // The list goes to `ziel`; `gemacht` counts the persons made.
    TLadeliste(TSammlung& ziel, std::size_t& gemacht)
        : ziel_(ziel)
        , gemacht_(gemacht) {}
    TLadeliste(const TLadeliste&) = delete;
    TLadeliste& operator=(const TLadeliste&) = delete;

    // Whatever happens, every node read is linked into the collection, so that releasing it
    // releases them.
    ~TLadeliste() {
        if (amEnde_) {
            if (erster_ != nullptr) {
                ziel_.Person = erster_;
            }
        } else if (!verkettet_) {
            Verketten(knoten_.size(), [this](std::size_t i) { return knoten_[i]; });
            ziel_.Person = knoten_.back();
        }
    }

    // As many persons as the file holds: the room taken once they stop going to the end.
    void Vorsehen(std::size_t anzahl) { erwartet_ = anzahl; }

    // Makes the node of the next person read, decoding its record straight into it.
    TPersonKnoten* Aufnehmen(TSatzbild bild) {
        if (amEnde_) {
            auto* neu = new TPersonKnoten(bild);
            ++gemacht_;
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
            if (!steigt) {
                Ausbreiten();
            }
            return neu;
        }
        // Room first, so that nothing after the allocation can fail.
        if (knoten_.size() == knoten_.capacity()) {
            Platz(2 * knoten_.size() + 64);
        }
        auto* neu = new TPersonKnoten(bild);
        ++gemacht_;
        Einordnen(neu);
        return neu;
    }

    // Links all persons in their order and makes the first current.
    void Abschliessen() {
        if (amEnde_) {
            ziel_.Person = erster_;
            erster_ = nullptr;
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
        ziel_.Person = geordnet.empty() ? nullptr : geordnet.front();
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

    TSammlung& ziel_;
    std::size_t& gemacht_;
    bool amEnde_ = true;              // each person read went to the end
    TPersonKnoten* erster_ = nullptr; // while each went to the end, linked as read
    TPersonKnoten* letzter_ = nullptr;
    std::size_t erwartet_ = 0;
    std::vector<TPersonKnoten*> knoten_; // in the order read
    std::vector<TPlatz> platz_;
    std::int32_t kleinste_ = 0;
    bool verkettet_ = false;
};

std::string Absolut(const std::string& name) {
    std::error_code fehler;
    const fs::path pfad = fs::weakly_canonical(fs::absolute(name, fehler), fehler);
    return fehler ? name : pfad.string();
}

} // namespace

TPaarfehlerbericht PaarOeffnen(TPaarleser& leser, const TLesenamen& namen, bool nurLesen) {
    TPaarfehlerbericht bericht;
    try {
        bericht.Art = leser.Oeffnen(namen.Personen, namen.Klausuren, nurLesen);
    } catch (const plattform::EEAFehler& fehler) {
        return FehlerberichtVon(fehler);
    }
    if (bericht.Art == TPaarfehler::Oeffnen) {
        // A name that opens but is no file (a folder, a device).
        bericht.Datei =
            plattform::DateiVorhanden(namen.Personen) ? namen.Klausuren : namen.Personen;
        bericht.Grund = "keine Datei";
    }
    return bericht;
}

TPaarfehlerbericht FehlerberichtVon(const plattform::EEAFehler& fehler) {
    // The system's reason where there is one for a file; otherwise our own sentence, without
    // the file's name where it names it in front.
    std::string grund;
    if (fehler.Datei().empty() || fehler.Fehlernummer() == 0) {
        grund = fehler.what();
        const std::string vorspann = "'" + fehler.Datei() + "': ";
        if (const auto stelle = grund.find(vorspann);
            !fehler.Datei().empty() && stelle != std::string::npos) {
            grund.erase(0, stelle + vorspann.size());
        }
    }
    return {TPaarfehler::Oeffnen, fehler.Datei(), fehler.Fehlernummer(), grund};
}

namespace {

// Reads the pair into `sammlung` (empty at the start).
TPaarfehler PaarLesen(const TLesenamen& namen, bool nurLesen, TSammlung& sammlung,
                      TLesebericht& bericht) {
    plattform::TSatzDatei klausuren;
    TPaarleser leser(klausuren);
    bericht.Fehler = PaarOeffnen(leser, namen, nurLesen);
    if (bericht.Fehler.Art != TPaarfehler::Keiner) {
        return bericht.Fehler.Art;
    }
    {
        TLadeliste liste(sammlung, bericht.Personen);
        liste.Vorsehen(leser.Personenzahl());
        Personenknotenspeicher.Vorsehen(leser.Personenzahl());
        Klausurknotenspeicher.Vorsehen(leser.KlausurenHoechstens());
        while (const unsigned char* bild = leser.NaechstesPersonbild()) {
            TPersonKnoten* const person = liste.Aufnehmen(TSatzbild{bild});
            if (TKlausurKnoten* letzte =
                    KlausurgruppeLesen(klausuren, *person, bericht.LetzterSatz)) {
                bericht.LetzteKlausur = letzte;
            }
        }
        liste.Abschliessen();
    }
    sammlung.Paar.Personen = leser.PersonKennung();
    sammlung.Paar.Klausuren = leser.KlausurKennung();
    leser.Schliessen();
    return TPaarfehler::Keiner;
}

} // namespace

void LaufendesSpeichernAbwarten(const std::string& personDatei) {
    // A save's journal lies beside the person file.
    if (!plattform::SpeichernAbwarten(personDatei)) {
        throw plattform::EEAFehler("wird gerade von einem anderen Programm gespeichert", 0,
                                   personDatei);
    }
}

TLesenamen PaarVorbereiten(const std::string& personDatei, TZugriff zugriff) {
    TLesenamen namen{personDatei, KlsDateiname(personDatei)};
    LaufendesSpeichernAbwarten(personDatei);
    if (zugriff == TZugriff::Bearbeiten) {
        plattform::Nachholen(personDatei);
        const std::string dateien[] = {namen.Klausuren, namen.Personen};
        plattform::UeberbleibselEntfernen(dateien);
        return namen;
    }
    // Only reading: what completing the stopped save would put in place is read where it lies.
    const auto protokoll = plattform::ProtokollFinden(personDatei);
    if (!protokoll || !protokoll->Eigenes) {
        return namen;
    }
    if (!protokoll->Besetzt.empty()) {
        throw plattform::EEAFehler("'" + protokoll->Besetzt.front() +
                                       "' ist seit dem abgebrochenen Speichern entstanden; das "
                                       "Paar ist so nicht ganz",
                                   EEXIST);
    }
    const std::string personPfad = Absolut(namen.Personen);
    const std::string klausurPfad = Absolut(namen.Klausuren);
    for (const plattform::TEinzusetzen& e : protokoll->Einsetzen) {
        if (e.Ziel == personPfad) {
            namen.Personen = e.Neu;
        } else if (e.Ziel == klausurPfad) {
            namen.Klausuren = e.Neu;
        }
    }
    return namen;
}

TLesebericht SammlungLesen(const std::string& personDatei, TEigeneSammlung& ziel,
                           TZugriff zugriff) {
    TLesebericht bericht;
    TEigeneSammlung neu;
    neu->Paar.PersonDatei = Absolut(personDatei);
    neu->Paar.KlausurDatei = Absolut(KlsDateiname(personDatei));
    try {
        // The new list in blocks of its own, so that the old one's go back whole.
        const plattform::TKnotenspeicher::TEigeneBloecke eigenePersonen(Personenknotenspeicher);
        const plattform::TKnotenspeicher::TEigeneBloecke eigeneKlausuren(Klausurknotenspeicher);
        const TLesenamen namen = PaarVorbereiten(personDatei, zugriff);
        PaarLesen(namen, zugriff == TZugriff::NurLesen, *neu, bericht);
    } catch (const plattform::EEAFehler& fehler) {
        bericht.Fehler = FehlerberichtVon(fehler);
    }
    if (bericht.Fehler.Art != TPaarfehler::Keiner) {
        bericht.LetzteKlausur = nullptr;
        return bericht; // `neu` takes what was read with it
    }
    ziel = std::move(neu);
    return bericht;
}

TSchreibbericht SammlungSchreiben(TSammlung& sammlung, const std::string& personDatei,
                                  plattform::TZielart art) {
    using TArt = TSchreibbericht::TArt;
    if (sammlung.Person == nullptr) {
        return {TArt::Leer, 0, "keine Person"};
    }
    try {
        PaarVorbereiten(personDatei, TZugriff::Bearbeiten);
        plattform::TSatzDatei personen;
        plattform::TSatzDatei klausuren;
        plattform::TDateiersatz personErsatz(personen, personDatei, art);
        plattform::TDateiersatz klausurErsatz(klausuren, KlsDateiname(personDatei), art);
        personErsatz.Anlegen(PersonSatzgroesse);
        klausurErsatz.Anlegen(KlausurSatzgroesse);
        personen.PruefsummeMitfuehren();
        klausuren.PruefsummeMitfuehren();
        // Each person's exams and end record are in the exam file before the person's record.
        for (const TPersonKnoten* p = Anfang(sammlung.Person); p != nullptr; p = p->Nachfolger) {
            KlausurgruppeSchreiben(klausuren, *p);
            personen.Schreiben(PersonBild(p->Daten));
        }
        // The person file last: the journal of the replacement lies beside it.
        plattform::TDateiersatz* const ersaetze[] = {&klausurErsatz, &personErsatz};
        plattform::Einsetzen(ersaetze);
        sammlung.Paar = {personErsatz.Ziel(), klausurErsatz.Ziel(), personen.Kennung(),
                         klausuren.Kennung()};
        return {TArt::Geschrieben, 0, {}};
    } catch (const plattform::EEAFehler& fehler) {
        const bool vorhanden =
            art == plattform::TZielart::NurNeu && fehler.Fehlernummer() == EEXIST;
        return {vorhanden ? TArt::Vorhanden : TArt::Fehlgeschlagen, fehler.Fehlernummer(),
                fehler.what()};
    }
}

bool DasselbePaar(const TPaarkennung& paar, const std::string& personDatei) {
    if (!paar.Bekannt() || personDatei.empty()) {
        return false;
    }
    if (Absolut(personDatei) == paar.PersonDatei) {
        return true;
    }
    std::error_code fehler;
    return fs::equivalent(personDatei, paar.PersonDatei, fehler);
}

bool PaarGeaendert(const TPaarkennung& paar) {
    try {
        const plattform::TDateikennung personen = plattform::DateikennungLesen(paar.PersonDatei);
        const plattform::TDateikennung klausuren = plattform::DateikennungLesen(paar.KlausurDatei);
        return !personen.GleicherInhalt(paar.Personen) || !klausuren.GleicherInhalt(paar.Klausuren);
    } catch (const plattform::EEAFehler&) {
        return true; // what cannot be read cannot be shown to be unchanged
    }
}
