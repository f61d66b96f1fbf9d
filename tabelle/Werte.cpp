#include "Werte.h"

#include "Spalten.h"
#include "kern/Datum.h"
#include "kern/Ganzzahl.h"
#include "kern/Kalender.h"
#include "kern/Zeichensatz.h"

#include <array>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace tabelle {

namespace {

const plattform::TDatumsformat tabellenformat{"dd.MM.yyyy", '.'};

TWert Text(std::string text) {
    return {TWertart::Text, std::move(text), 0};
}

TWert Zahl(std::int64_t wert) {
    return {TWertart::Zahl, plattform::GanzzahlZuText(wert), static_cast<double>(wert)};
}

template <std::uint8_t K> TWert Text(const plattform::TKurzString<K>& feld) {
    return Text(plattform::Windows1252NachUtf8(feld.text()));
}

TWert Datum(double tage) {
    bool tag = false;
    std::string text = DatumAlsText(tage, tag);
    return {tag ? TWertart::Datum : TWertart::Text, std::move(text), tage};
}

template <std::size_t N>
void Kopf(const std::array<std::string_view, N>& namen, const TZeilenziel& zeile) {
    std::array<TWert, N> kopf;
    for (std::size_t i = 0; i < N; ++i) {
        kopf[i] = Text(std::string(namen[i]));
    }
    zeile(kopf);
}

void KlausurZeile(const TGelesenePerson* person, const TGeleseneKlausur& klausur,
                  const TZeilenziel& zeile) {
    std::array<TWert, KlausurSpalten.size()> werte;
    if (person != nullptr) {
        werte[KMatrikelnummer] = Zahl(person->Daten.Matrikelnummer);
        werte[KName] = Text(person->Daten.Name);
        werte[KVorname] = Text(person->Daten.Vorname);
    }
    werte[KFach] = Text(klausur.Daten.Fachname);
    werte[KDatum] = Datum(klausur.Daten.Datum);
    werte[KPunkte] = Zahl(klausur.Daten.Punkte);
    zeile(werte);
}

} // namespace

std::string DatumAlsText(double tage, bool& tag) {
    // A whole day is one that reading its calendar date gives back bit for bit.
    const auto datum = plattform::TageZuKalenderdatum(tage);
    const auto wieder = datum ? plattform::KalenderdatumZuTagen(*datum) : std::nullopt;
    tag = wieder && std::bit_cast<std::uint64_t>(*wieder) == std::bit_cast<std::uint64_t>(tage);
    if (tag) {
        return plattform::DatumZuText(tage, tabellenformat);
    }
    char bits[24];
    std::snprintf(bits, sizeof bits, "0x%016" PRIX64, std::bit_cast<std::uint64_t>(tage));
    return bits;
}

void PersonenZeilen(const TGelesenesPaar& paar, const TZeilenziel& zeile) {
    Kopf(PersonSpalten, zeile);
    std::array<TWert, PersonSpalten.size()> werte;
    for (const TGelesenePerson& person : paar.Personen) {
        const TPerson& p = person.Daten;
        werte[PMatrikelnummer] = Zahl(p.Matrikelnummer);
        werte[PName] = Text(p.Name);
        werte[PVorname] = Text(p.Vorname);
        werte[PStrasseHausnr] = Text(p.StrasseHausnr);
        werte[PPLZ] = Text(p.PLZ);
        werte[PWohnort] = Text(p.Wohnort);
        werte[PTelefonnummer] = Text(p.Telefonnummer);
        werte[PEMail] = Text(p.EMail);
        werte[PFachrichtung] = p.Fachrichtung < std::size(FachrichtungKuerzel)
                                   ? Text(FachrichtungKuerzel[p.Fachrichtung])
                                   : Zahl(p.Fachrichtung);
        werte[PVerwaltungssemester] = Zahl(p.Verwaltungssemester);
        werte[PFachsemester] = Zahl(p.Fachsemester);
        zeile(werte);
    }
}

void KlausurenZeilen(const TGelesenesPaar& paar, const TZeilenziel& zeile) {
    Kopf(KlausurSpalten, zeile);
    for (const TGelesenePerson& person : paar.Personen) {
        for (const TGeleseneKlausur& klausur : person.Klausuren) {
            KlausurZeile(&person, klausur, zeile);
        }
    }
    for (const TGeleseneKlausur& klausur : paar.NachDemEnde) {
        KlausurZeile(nullptr, klausur, zeile);
    }
}

} // namespace tabelle
