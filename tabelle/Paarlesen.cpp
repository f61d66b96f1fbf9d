#include "Paarlesen.h"

#include "Datentypen_Dateibild.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Meldung.h"
#include "kern/SatzDatei.h"

#include "Dateien.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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

TGeleseneKlausur KlausurAus(const unsigned char* satz, std::size_t nummer) {
    TKlausurBild bild{};
    std::memcpy(bild.data(), satz, bild.size());
    return {KlausurAusBild(bild), satz[0], nummer};
}

// False when the bytes do not hold what a load of them gives: the files changed in between.
bool BytesZerlegen(const std::string& personen, const std::string& klausuren,
                   TGelesenesPaar& paar) {
    if (personen.size() % PersonSatzgroesse != 0) {
        return false;
    }
    const auto* k = reinterpret_cast<const unsigned char*>(klausuren.data());
    const std::size_t klausurSaetze = klausuren.size() / KlausurSatzgroesse;
    std::size_t satz = 0; // exam records read so far
    paar.Personen.reserve(personen.size() / PersonSatzgroesse);
    for (std::size_t an = 0; an < personen.size(); an += PersonSatzgroesse) {
        TPersonBild bild{};
        std::memcpy(bild.data(), personen.data() + an, bild.size());
        TGelesenePerson person{PersonAusBild(bild), {}, an / PersonSatzgroesse + 1, {}};
        for (std::size_t f = 0; f < Textfelder.size(); ++f) {
            person.Laengen[f] = bild[Textfelder[f]];
        }
        for (;;) {
            if (satz >= klausurSaetze) {
                return false;
            }
            const unsigned char* s = k + satz * KlausurSatzgroesse;
            ++satz;
            if (s[0] == 0) {
                break;
            }
            person.Klausuren.push_back(KlausurAus(s, satz));
        }
        paar.Personen.push_back(std::move(person));
    }
    for (; satz < klausurSaetze; ++satz) {
        const unsigned char* s = k + satz * KlausurSatzgroesse;
        if (s[0] == 0) {
            ++paar.EndesaetzeNachDemEnde;
        } else {
            paar.NachDemEnde.push_back(KlausurAus(s, satz + 1));
        }
    }
    paar.RestBytes = klausuren.size() % KlausurSatzgroesse;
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
        stimmt = BytesZerlegen(DateiLesen(paar.PersonDatei), DateiLesen(paar.KlausurDatei), paar);
    } catch (const plattform::EEAFehler&) {
        stimmt = false;
    }
    std::size_t klausuren = 0;
    for (const auto& p : paar.Personen) {
        klausuren += p.Klausuren.size();
    }
    if (!stimmt || paar.Personen.size() != geladen.personen || klausuren != geladen.klausuren) {
        plattform::MeldungZeigen("Öffnen der Datei ist nicht möglich!");
        return std::nullopt;
    }
    return paar;
}

} // namespace tabelle
