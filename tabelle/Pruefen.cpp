#include "Pruefen.h"

#include "Spalten.h"
#include "UKlausur.h"
#include "Werte.h"
#include "kern/Dateiersatz.h"
#include "kern/Ganzzahl.h"
#include "kern/Kalender.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <unordered_map>

namespace tabelle {

namespace {

constexpr std::array<const char*, PersonTextfelder> Textfeldnamen = {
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
    if (klausur.FachnameLaenge > FachnameKapazitaet) {
        befunde.push_back(ort + Laengenbefund("Fach", klausur.FachnameLaenge, FachnameKapazitaet));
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

std::string Ueberbleibselbefund(const plattform::TUeberbleibsel& u, const std::string& ziel) {
    using TArt = plattform::TUeberbleibsel::TArt;
    if (u.EinzigeKopie) {
        return u.Name + ": die alte Fassung von " + ziel +
               " aus einem abgebrochenen Speichern, nur noch unter diesem Namen; das Programm "
               "entfernt sie nicht";
    }
    const std::string was =
        u.Art == TArt::Neu ? "eine neue Datei eines abgebrochenen Speicherns von " + ziel +
                                 ", eine vollständige Kopie ihres Inhalts"
        : u.Art == TArt::Alt
            ? "ein zweiter Name von " + ziel + " aus einem abgebrochenen Speichern"
            : "der Entwurf eines Protokolls eines abgebrochenen Speicherns von " + ziel;
    const std::string minuten = Zahl(
        std::chrono::duration_cast<std::chrono::minutes>(plattform::Ueberbleibselalter).count());
    return u.Name + ": " + was + "; " +
           (u.Jung ? "noch keine " + minuten +
                         " Minuten unverändert (speichert ein anderes Programm gerade?), danach "
                         "entfernt sie das nächste Laden oder Speichern des Paares"
                   : std::string("das nächste Laden oder Speichern des Paares entfernt sie"));
}

} // namespace

std::vector<std::string> Dateibefunde(const std::string& personDatei) {
    std::vector<std::string> befunde;
    std::vector<std::string> imProtokoll; // named there, so not found again as leftovers
    try {
        if (const auto protokoll = plattform::ProtokollFinden(personDatei)) {
            std::string befund = protokoll->Protokoll + ": ";
            if (!protokoll->Eigenes) {
                befund += "kein vollständiges Protokoll des Programms für dieses Paar; Laden und "
                          "Speichern lassen es und alle Dateien daneben, wie sie sind";
            } else {
                befund += "das Protokoll eines Speicherns, das zwischen dem Einsetzen seiner "
                          "Dateien abbrach; ";
                if (!protokoll->Besetzt.empty()) {
                    befund += protokoll->Besetzt.front() +
                              " gab es damals nicht und ist seither entstanden, daher setzt das "
                              "Fenster nichts ein und lädt das Paar nicht, bis diese Datei "
                              "einen anderen Namen hat";
                } else {
                    befund += "beim Laden ";
                    if (protokoll->Einsetzen.empty()) {
                        befund += "setzt das Fenster nichts mehr ein";
                    }
                    for (std::size_t i = 0; i < protokoll->Einsetzen.size(); ++i) {
                        const plattform::TEinzusetzen& e = protokoll->Einsetzen[i];
                        befund +=
                            (i == 0 ? "setzt das Fenster " : " und ") + e.Neu + " als " + e.Ziel;
                    }
                    befund += protokoll->Einsetzen.empty() ? "" : " ein";
                    befund += ", entfernt das Protokoll";
                    if (!protokoll->Entfernen.empty()) {
                        befund += " und die zweiten Namen der alten Dateien";
                    }
                }
                befund += "; geprüft wird das Paar, wie es jetzt unter seinen Namen steht";
                for (const plattform::TEinzusetzen& e : protokoll->Einsetzen) {
                    imProtokoll.push_back(e.Neu);
                }
                for (const std::string& alt : protokoll->Entfernen) {
                    imProtokoll.push_back(alt);
                }
            }
            befunde.push_back(befund);
        }
    } catch (const plattform::EEAFehler& fehler) {
        befunde.push_back(personDatei +
                          ": ein Protokoll eines abgebrochenen Speicherns ist nicht "
                          "lesbar (" +
                          fehler.what() + "); das Fenster kann das Paar so nicht laden");
    }
    for (const std::string& ziel : {KlsDateiname(personDatei), personDatei}) {
        for (const plattform::TUeberbleibsel& u : plattform::UeberbleibselFinden(ziel)) {
            if (std::find(imProtokoll.begin(), imProtokoll.end(), u.Name) == imProtokoll.end()) {
                befunde.push_back(Ueberbleibselbefund(u, ziel));
            }
        }
    }
    return befunde;
}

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
            if (person.Laengen[f] > PersonTextfeldKapazitaeten[f]) {
                befunde.push_back(ort + Laengenbefund(Textfeldnamen[f], person.Laengen[f],
                                                      PersonTextfeldKapazitaeten[f]));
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
