#include "Paarlesen.h"

#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/SatzDatei.h"

namespace tabelle {

namespace {

TGeleseneKlausur Klausur(const TKlausursatz& satz, const TPaarleser& leser) {
    return {satz.Daten, satz.FachnameLaenge, leser.KlausurSatz()};
}

TPaarfehler Zerlegen(TGelesenesPaar& paar) {
    plattform::TSatzDatei klausuren;
    TPaarleser leser(klausuren);
    const TPaarfehler fehler = leser.Oeffnen(paar.PersonDatei, paar.KlausurDatei);
    if (fehler != TPaarfehler::Keiner) {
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
    return TPaarfehler::Keiner;
}

} // namespace

std::optional<TGelesenesPaar> PaarLesen(const std::string& personDatei, TLesart art) {
    TGelesenesPaar paar;
    paar.PersonDatei = personDatei;
    paar.KlausurDatei = KlsDateiname(personDatei);
    TPaarfehler fehler = TPaarfehler::Oeffnen;
    try {
        if (art == TLesart::WieLaden) {
            PaarVorbereiten(personDatei);
        }
        fehler = Zerlegen(paar);
    } catch (const plattform::EEAFehler&) {
        fehler = TPaarfehler::Oeffnen;
    }
    if (fehler != TPaarfehler::Keiner) {
        PaarfehlerMelden(fehler);
        return std::nullopt;
    }
    return paar;
}

} // namespace tabelle
