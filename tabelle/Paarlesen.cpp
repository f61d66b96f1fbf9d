#include "Paarlesen.h"

#include "Datentypen_Dateibild.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Meldung.h"
#include "kern/SatzDatei.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tabelle {

namespace {

// A person is held as its file bytes, field by field in the order of the record.
constexpr std::array<std::size_t, 7> Textfelder = {
    offsetof(TPerson, Name), offsetof(TPerson, Vorname), offsetof(TPerson, StrasseHausnr),
    offsetof(TPerson, PLZ),  offsetof(TPerson, Wohnort), offsetof(TPerson, Telefonnummer),
    offsetof(TPerson, EMail)};
static_assert(Textfelder[0] == 4 && Textfelder[3] == 97 && Textfelder[6] == 170);

struct TZaehlung {
    std::size_t personen = 0;
    std::size_t klausuren = 0;
};

// What the loader put into the list, which is then released.
TZaehlung ListeZaehlenUndLeeren() {
    TZaehlung zaehlung;
    ZumAnfang();
    for (const TPersonKnoten* p = AktuellePerson; p != nullptr; p = p->Nachfolger) {
        ++zaehlung.personen;
        for (const TKlausurKnoten* k = p->Klausuren; k != nullptr; k = k->Nachfolger) {
            ++zaehlung.klausuren;
        }
    }
    AktuelleKlausur = nullptr;
    ListeLeeren();
    return zaehlung;
}

TGeleseneKlausur KlausurAus(const TKlausurBild& bild, std::size_t nummer) {
    return {KlausurAusBild(bild), bild[0], nummer};
}

// The bytes of a file, in whole records, through the program's record file.
std::int64_t Bytezahl(const std::string& name) {
    plattform::TSatzDatei datei;
    datei.Zuordnen(name);
    datei.Oeffnen(1);
    const std::int64_t bytes = datei.Groesse();
    datei.Schliessen();
    return bytes;
}

// False when the files do not hold what a load of them gives: they changed in between.
bool DateienZerlegen(TGelesenesPaar& paar) {
    const std::int64_t personBytes = Bytezahl(paar.PersonDatei);
    const std::int64_t klausurBytes = Bytezahl(paar.KlausurDatei);
    const auto personSatz = static_cast<std::int64_t>(PersonSatzgroesse);
    const auto klausurSatz = static_cast<std::int64_t>(KlausurSatzgroesse);
    if (personBytes % personSatz != 0) {
        return false;
    }
    plattform::TSatzDatei personen;
    personen.Zuordnen(paar.PersonDatei);
    personen.Oeffnen(PersonSatzgroesse);
    plattform::TSatzDatei klausuren;
    klausuren.Zuordnen(paar.KlausurDatei);
    klausuren.Oeffnen(KlausurSatzgroesse);
    const std::int64_t klausurSaetze = klausurBytes / klausurSatz;
    std::int64_t satz = 0; // exam records read so far
    const auto naechsteKlausur = [&](TKlausurBild& bild) {
        if (satz >= klausurSaetze) {
            return false;
        }
        klausuren.Lesen(bild);
        ++satz;
        return true;
    };

    std::vector<std::size_t> ersteKlausur; // per person, into AlleKlausuren
    paar.Personen.reserve(static_cast<std::size_t>(personBytes / personSatz));
    ersteKlausur.reserve(paar.Personen.capacity() + 1);
    paar.AlleKlausuren.reserve(static_cast<std::size_t>(klausurSaetze));
    for (std::int64_t i = 0; i < personBytes / personSatz; ++i) {
        TPersonBild bild{};
        personen.Lesen(bild);
        TGelesenePerson person{PersonAusBild(bild), {}, static_cast<std::size_t>(i + 1), {}};
        for (std::size_t f = 0; f < Textfelder.size(); ++f) {
            person.Laengen[f] = bild[Textfelder[f]];
        }
        paar.Personen.push_back(person);
        ersteKlausur.push_back(paar.AlleKlausuren.size());
        for (;;) {
            TKlausurBild klausur{};
            if (!naechsteKlausur(klausur)) {
                return false;
            }
            if (IstEndesatz(klausur)) {
                break;
            }
            paar.AlleKlausuren.push_back(KlausurAus(klausur, static_cast<std::size_t>(satz)));
        }
    }
    ersteKlausur.push_back(paar.AlleKlausuren.size());
    for (std::size_t i = 0; i < paar.Personen.size(); ++i) {
        paar.Personen[i].Klausuren =
            std::span(paar.AlleKlausuren)
                .subspan(ersteKlausur[i], ersteKlausur[i + 1] - ersteKlausur[i]);
    }
    TKlausurBild bild{};
    while (naechsteKlausur(bild)) {
        if (IstEndesatz(bild)) {
            ++paar.EndesaetzeNachDemEnde;
        } else {
            paar.NachDemEnde.push_back(KlausurAus(bild, static_cast<std::size_t>(satz)));
        }
    }
    paar.RestBytes = static_cast<std::size_t>(klausurBytes % klausurSatz);
    return true;
}

} // namespace

std::optional<TGelesenesPaar> PaarLesen(const std::string& personDatei) {
    Quelldatei = personDatei;
    if (!Laden()) {
        return std::nullopt;
    }
    const TZaehlung geladen = ListeZaehlenUndLeeren();
    TGelesenesPaar paar;
    paar.PersonDatei = personDatei;
    paar.KlausurDatei = KlsDateiname(personDatei);
    bool stimmt = false;
    try {
        stimmt = DateienZerlegen(paar);
    } catch (const plattform::EEAFehler&) {
        stimmt = false;
    }
    if (!stimmt || paar.Personen.size() != geladen.personen ||
        paar.AlleKlausuren.size() != geladen.klausuren) {
        plattform::MeldungZeigen("Öffnen der Datei ist nicht möglich!");
        return std::nullopt;
    }
    return paar;
}

} // namespace tabelle
