/*
 * Reads a person file and its exam file record by record into a TGelesenesPaar. PaarLesen first
 * settles the two names: through PaarVorbereiten when the pair is read as the window would load
 * it, otherwise after waiting for a running save. Zerlegen then walks the reader: each person
 * followed by its exams up to an end record, then whatever stands behind the last person, then the
 * leftover bytes. Any error PaarOeffnen reports, and any EEAFehler, ends in std::nullopt, with the
 * report written to `bericht` when it is given.
 */
#include "Paarlesen.h"

#include "Sammlung.h"
#include "UKlausur.h"
#include "kern/SatzDatei.h"

namespace tabelle {

namespace {

// Satz is the reader's position of the record just read, so this must directly follow
// NaechsteKlausur or NaechsterNachsatz.
TGeleseneKlausur Klausur(const TKlausursatz& satz, const TPaarleser& leser) {
    return {satz.Daten, satz.FachnameLaenge, leser.KlausurSatz()};
}

TPaarfehlerbericht Zerlegen(TGelesenesPaar& paar, const TLesenamen& namen) {
    plattform::TSatzDatei klausuren;
    TPaarleser leser(klausuren);
    const TPaarfehlerbericht fehler = PaarOeffnen(leser, namen, true);
    if (fehler.Art != TPaarfehler::Keiner) {
        return fehler;
    }
    std::vector<std::size_t> ersteKlausur; // per person, into AlleKlausuren
    paar.Personen.reserve(leser.Personenzahl());
    ersteKlausur.reserve(leser.Personenzahl() + 1);
    paar.AlleKlausuren.reserve(leser.Klausursaetze());
    TPersonsatz person;
    TKlausursatz klausur;
    while (leser.NaechstePerson(person)) {
        paar.Personen.push_back({person.Daten, person.Laengen, leser.PersonSatz(), {}});
        ersteKlausur.push_back(paar.AlleKlausuren.size());
        for (leser.NaechsteKlausur(klausur); !klausur.Ende(); leser.NaechsteKlausur(klausur)) {
            paar.AlleKlausuren.push_back(Klausur(klausur, leser));
        }
    }
    ersteKlausur.push_back(paar.AlleKlausuren.size());
    // The spans are made only after every exam is stored, since push_back may move AlleKlausuren
    // and leave earlier spans dangling. Offsets 0, 2, 2, 5 give persons with 2, 0 and 3 exams.
    for (std::size_t i = 0; i < paar.Personen.size(); ++i) {
        paar.Personen[i].Klausuren =
            std::span(paar.AlleKlausuren)
                .subspan(ersteKlausur[i], ersteKlausur[i + 1] - ersteKlausur[i]);
    }
    while (leser.NaechsterNachsatz(klausur)) {
        if (klausur.Ende()) {
            ++paar.EndesaetzeNachDemEnde;
        } else {
            paar.NachDemEnde.push_back(Klausur(klausur, leser));
        }
    }
    paar.RestBytes = leser.RestBytes();
    leser.Schliessen();
    return {};
}

} // namespace

std::optional<TGelesenesPaar> PaarLesen(const std::string& personDatei, TLesart art,
                                        TPaarfehlerbericht* bericht) {
    TGelesenesPaar paar;
    paar.PersonDatei = personDatei;
    paar.KlausurDatei = KlsDateiname(personDatei);
    TPaarfehlerbericht fehler;
    try {
        TLesenamen namen{paar.PersonDatei, paar.KlausurDatei};
        if (art == TLesart::WieLaden) {
            namen = PaarVorbereiten(personDatei, TZugriff::NurLesen);
        } else {
            LaufendesSpeichernAbwarten(personDatei);
        }
        fehler = Zerlegen(paar, namen);
    } catch (const plattform::EEAFehler& e) {
        fehler = FehlerberichtVon(e);
    }
    if (fehler.Art != TPaarfehler::Keiner) {
        if (bericht != nullptr) {
            *bericht = std::move(fehler);
        }
        return std::nullopt;
    }
    return paar;
}

} // namespace tabelle
