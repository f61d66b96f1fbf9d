#include "Pruefen.h"

#include "Spalten.h"
#include "Werte.h"
#include "kern/Ganzzahl.h"
#include "kern/Kalender.h"

#include <cmath>
#include <iterator>
#include <unordered_map>

namespace tabelle {

namespace {

constexpr std::array<const char*, 7> Textfeldnamen = {
    "Name", "Vorname", "Strasse/Hausnr.", "PLZ", "Wohnort", "Telefonnummer", "E-Mail"};

std::string Zahl(std::int64_t wert) {
    return plattform::GanzzahlZuText(wert);
}

std::string Laengenbefund(const char* feld, std::uint8_t laenge, std::size_t kapazitaet) {
    return std::string("das Längenbyte von ") + feld + " ist " + Zahl(laenge) + ", das Feld faßt " +
           Zahl(static_cast<std::int64_t>(kapazitaet)) + "; gelesen werden " +
           Zahl(static_cast<std::int64_t>(kapazitaet)) + " Zeichen";
}

void KlausurBefunde(const std::string& ort, const TGeleseneKlausur& klausur,
                    std::vector<std::string>& befunde) {
    if (klausur.FachnameLaenge > 30) {
        befunde.push_back(ort + Laengenbefund("Fach", klausur.FachnameLaenge, 30));
    }
    const double datum = klausur.Daten.Datum;
    if (!std::isfinite(datum)) {
        bool tag = false;
        befunde.push_back(ort + "das Datum " + DatumAlsText(datum, tag) +
                          (std::isnan(datum) ? " ist keine Zahl" : " ist unendlich") +
                          "; das Feld bleibt leer");
    } else if (!plattform::TageZuKalenderdatum(datum)) {
        bool tag = false;
        befunde.push_back(ort + "das Datum " + DatumAlsText(datum, tag) +
                          " liegt außerhalb der Jahre 1 bis 9999; das Feld bleibt leer");
    }
    if (klausur.Daten.Punkte > PunkteHoechstens) {
        befunde.push_back(ort + "die Punkte " + Zahl(klausur.Daten.Punkte) +
                          " liegen über 100; \"Klausur ändern\" nimmt sie so nicht an");
    }
}

} // namespace

std::vector<std::string> Befunde(const TGelesenesPaar& paar) {
    std::vector<std::string> befunde;
    std::unordered_map<std::int32_t, std::size_t> erster; // number -> its first record
    for (const TGelesenePerson& person : paar.Personen) {
        const TPerson& p = person.Daten;
        const std::string ort = paar.PersonDatei + ", Satz " +
                                Zahl(static_cast<std::int64_t>(person.Satz)) + " (Matrikelnummer " +
                                Zahl(p.Matrikelnummer) + "): ";
        if (p.Matrikelnummer < 0 || p.Matrikelnummer > MatrikelnummerHoechstens) {
            befunde.push_back(ort + "die Matrikelnummer liegt außerhalb 0 bis 9999; das Feld "
                                    "zeigt vier Ziffern");
        }
        const auto [eintrag, neu] = erster.try_emplace(p.Matrikelnummer, person.Satz);
        if (!neu) {
            befunde.push_back(ort + "die Matrikelnummer steht schon in Satz " +
                              Zahl(static_cast<std::int64_t>(eintrag->second)));
        }
        for (std::size_t f = 0; f < person.Laengen.size(); ++f) {
            if (person.Laengen[f] > TextfeldKapazitaeten[f]) {
                befunde.push_back(ort + Laengenbefund(Textfeldnamen[f], person.Laengen[f],
                                                      TextfeldKapazitaeten[f]));
            }
        }
        if (p.Name.leer()) {
            befunde.push_back(ort + "der Name ist leer; das Fenster zeigt die Person mit leeren "
                                    "Feldern");
        }
        if (p.Fachrichtung >= std::size(FachrichtungKuerzel)) {
            befunde.push_back(ort + "die Fachrichtung " + Zahl(p.Fachrichtung) +
                              " liegt über 8; das Fenster zeigt WI und speichert beim Ändern 8");
        }
        const std::pair<const char*, std::uint8_t> semester[] = {
            {"Verwaltungssemester", p.Verwaltungssemester}, {"Fachsemester", p.Fachsemester}};
        for (const auto& [name, wert] : semester) {
            if (wert > SemesterHoechstens) {
                befunde.push_back(ort + "das " + name + " " + Zahl(wert) +
                                  " liegt über 20; das Fenster zeigt 20 und speichert beim "
                                  "Ändern 20");
            }
        }
        for (std::size_t k = 0; k < person.Klausuren.size(); ++k) {
            const TGeleseneKlausur& klausur = person.Klausuren[k];
            KlausurBefunde(paar.KlausurDatei + ", Satz " +
                               Zahl(static_cast<std::int64_t>(klausur.Satz)) + " (Klausur " +
                               Zahl(static_cast<std::int64_t>(k + 1)) + " der Matrikelnummer " +
                               Zahl(p.Matrikelnummer) + "): ",
                           klausur, befunde);
        }
    }
    const std::size_t dahinter = paar.NachDemEnde.size() + paar.EndesaetzeNachDemEnde;
    if (dahinter > 0) {
        befunde.push_back(paar.KlausurDatei + ": " + Zahl(static_cast<std::int64_t>(dahinter)) +
                          (dahinter == 1 ? " Satz" : " Sätze") +
                          " nach dem Endesatz der letzten Person, davon " +
                          Zahl(static_cast<std::int64_t>(paar.NachDemEnde.size())) +
                          " mit Fach; das Programm liest sie nicht und speichert sie nicht wieder");
    }
    if (paar.RestBytes > 0) {
        befunde.push_back(paar.KlausurDatei + ": " +
                          Zahl(static_cast<std::int64_t>(paar.RestBytes)) +
                          (paar.RestBytes == 1 ? " Byte" : " Bytes") +
                          " nach dem letzten ganzen Satz; das Programm liest sie nicht");
    }
    return befunde;
}

} // namespace tabelle
