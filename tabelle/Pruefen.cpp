/*
 * Turns a read pair and the files around it into lines of findings. Befunde goes through each
 * person and then its exams. TFeldbefunde first takes what the window would show differently; the
 * record is then written as the export's cells and read back with the import's row reader, and
 * refused fields and values that come back changed are reported, skipping fields already reported.
 * Dateibefunde looks for the journal of an interrupted save and for leftovers of both files.
 * TBefunde::Anfuegen keeps at most MeldungenHoechstens lines and counts the rest.
 */
#include "Pruefen.h"

#include "Meldungstext.h"
#include "Spalten.h"
#include "UKlausur.h"
#include "Werte.h"
#include "Zeilenpruefung.h"
#include "kern/Dateiersatz.h"
#include "kern/Ganzzahl.h"
#include "kern/Kalender.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cmath>
#include <iterator>
#include <unordered_map>

namespace tabelle {

namespace {

// The export writes years of four digits, so the century given to two-digit ones never counts.
constexpr int UnerheblichesJahr = 2000;

// The findings of one record, each with its field: first what the window shows oddly, then,
// for every field without such a finding, what the import makes of the cell the export writes
// (refused, or read as another value).
template <std::size_t N> class TFeldbefunde {
public:
    // Each finding starts with ort_, which the callers build from file, record number and key.
    TFeldbefunde(TBefunde& befunde, std::string ort)
        : befunde_(befunde)
        , ort_(std::move(ort)) {}

    // Marking the field keeps Import from adding a second finding for it.
    void Fenster(std::size_t feld, const std::string& text) {
        gemeldet_.set(feld);
        befunde_.Anfuegen(ort_ + text);
    }

    // `fehler` and `wieder` are the import's reading of `werte` (no `wieder` when it read the
    // record as it stands); fields from `erstes` on.
    void Import(const std::vector<TFeldfehler>& fehler, const std::array<TWert, N>& werte,
                const std::array<TWert, N>* wieder, const std::array<std::string_view, N>& namen,
                std::size_t erstes) {
        // Every refused field is marked, so a changed read-back value is not reported on top of
        // the refusal.
        std::bitset<N> abgewiesen;
        for (const TFeldfehler& f : fehler) {
            abgewiesen.set(f.Feld);
            // Fields before erstes belong to another row's check; for exams these are the columns
            // before KFach, which the person's row covers.
            if (f.Feld >= erstes && !gemeldet_.test(f.Feld)) {
                befunde_.Anfuegen(ort_ + std::string(namen[f.Feld]) + ": " + f.Text +
                                  "; der Import eines Exports weist das ab");
            }
        }
        // With wieder null the record was read back unchanged and no comparison runs; the cell
        // texts are compared, not the values behind them.
        for (std::size_t feld = erstes; wieder != nullptr && feld < N; ++feld) {
            if (!abgewiesen.test(feld) && !gemeldet_.test(feld) &&
                werte[feld].Text != (*wieder)[feld].Text) {
                befunde_.Anfuegen(ort_ + std::string(namen[feld]) +
                                  ": der Import eines Exports liest " + Anzeige(werte[feld].Text) +
                                  " als " + Anzeige((*wieder)[feld].Text));
            }
        }
    }

private:
    TBefunde& befunde_;
    const std::string ort_;
    std::bitset<N> gemeldet_;
};

// The views point into the strings of werte and stay valid only while werte is unchanged; callers
// use them at once.
template <std::size_t N> std::array<std::string_view, N> Zellen(const std::array<TWert, N>& werte) {
    std::array<std::string_view, N> zellen;
    for (std::size_t i = 0; i < N; ++i) {
        zellen[i] = werte[i].Text;
    }
    return zellen;
}

std::string Zahl(std::int64_t wert) {
    return plattform::GanzzahlZuText(wert);
}

// A length byte 40 on a field of capacity 30 gives "... ist 40, das Feld faßt 30; gelesen werden
// 30 Zeichen".
std::string Laengenbefund(std::string_view feld, std::uint8_t laenge, std::size_t kapazitaet) {
    return "das Längenbyte von " + std::string(feld) + " ist " + Zahl(laenge) + ", das Feld faßt " +
           Zahl(static_cast<std::int64_t>(kapazitaet)) + "; gelesen werden " +
           Zahl(static_cast<std::int64_t>(kapazitaet)) + " Zeichen";
}

// The date tests exclude each other, so one date gives at most one finding: NaN or infinite first,
// then outside the calendar range.
void KlausurBefunde(const TGeleseneKlausur& klausur, TFeldbefunde<KlausurSpalten.size()>& satz) {
    if (klausur.FachnameLaenge > FachnameKapazitaet) {
        satz.Fenster(KFach, Laengenbefund("Fach", klausur.FachnameLaenge, FachnameKapazitaet));
    }
    const double datum = klausur.Daten.Datum;
    if (!std::isfinite(datum)) {
        // DatumAlsText needs the flag as an out parameter; its value is not used here.
        bool tag = false;
        satz.Fenster(KDatum, "das Datum " + DatumAlsText(datum, tag) +
                                 (std::isnan(datum) ? " ist keine Zahl" : " ist unendlich") +
                                 "; das Feld bleibt leer");
    } else if (!plattform::TageZuKalenderdatum(datum)) {
        bool tag = false;
        satz.Fenster(KDatum, "das Datum " + DatumAlsText(datum, tag) +
                                 " liegt außerhalb der Jahre 1 bis 9999; das Feld bleibt leer");
    }
    if (klausur.Daten.Punkte > PunkteHoechstens) {
        satz.Fenster(KPunkte, "die Punkte " + Zahl(klausur.Daten.Punkte) +
                                  " liegen über 100; \"Klausur ändern\" nimmt sie so nicht an");
    }
}

std::string Ueberbleibselbefund(const plattform::TUeberbleibsel& u, const std::string& ziel) {
    using TArt = plattform::TUeberbleibsel::TArt;
    // A leftover that is the only copy of the old version takes precedence over its kind and its
    // age.
    if (u.EinzigeKopie) {
        return u.Name + ": die alte Fassung von " + ziel +
               " aus einem abgebrochenen Speichern, nur noch unter diesem Namen; das Programm "
               "entfernt sie nicht";
    }
    // Neu and Alt each get their own phrase; any other kind reads as the draft of a journal.
    const std::string was =
        u.Art == TArt::Neu ? "eine neue Datei eines abgebrochenen Speicherns von " + ziel +
                                 ", eine vollständige Kopie ihres Inhalts"
        : u.Art == TArt::Alt
            ? "ein zweiter Name von " + ziel + " aus einem abgebrochenen Speichern"
            : "der Entwurf eines Protokolls eines abgebrochenen Speicherns von " + ziel;
    // The waiting time is Ueberbleibselalter in whole minutes, as it appears in the message for
    // young leftovers.
    const std::string minuten = Zahl(
        std::chrono::duration_cast<std::chrono::minutes>(plattform::Ueberbleibselalter).count());
    return u.Name + ": " + was + "; " +
           (u.Jung ? "noch keine " + minuten +
                         " Minuten unverändert (speichert ein anderes Programm gerade?), danach "
                         "entfernt sie das nächste Laden oder Speichern des Paares"
                   : std::string("das nächste Laden oder Speichern des Paares entfernt sie"));
}

} // namespace

// The journal finding comes first; a journal that cannot be read becomes a finding of its own, and
// the leftover search still runs.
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
                // A file named by Besetzt blocks the load, so only the first such name is reported
                // and the planned renames are not listed.
                if (!protokoll->Besetzt.empty()) {
                    befund += protokoll->Besetzt.front() +
                              " gab es damals nicht und ist seither entstanden, daher setzt das "
                              "Fenster nichts ein und lädt das Paar nicht, bis diese Datei "
                              "einen anderen Namen hat";
                } else {
                    // Without a blocking file the finding lists what loading would do: each
                    // rename, removing the journal and, when Entfernen has names, the second names
                    // of the old files.
                    befund += "beim Laden ";
                    if (protokoll->Einsetzen.empty()) {
                        befund += "setzt das Fenster nichts mehr ein";
                    }
                    // Two entries give "setzt das Fenster A als B und C als D ein".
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
                // Only a journal of this program contributes names, and those names are excluded
                // from the leftovers below.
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
    // The exam file is searched first, then the person file.
    for (const std::string& ziel : {KlsDateiname(personDatei), personDatei}) {
        for (const plattform::TUeberbleibsel& u : plattform::UeberbleibselFinden(ziel)) {
            if (std::find(imProtokoll.begin(), imProtokoll.end(), u.Name) == imProtokoll.end()) {
                befunde.push_back(Ueberbleibselbefund(u, ziel));
            }
        }
    }
    return befunde;
}

// Lines beyond MeldungenHoechstens are not kept, only counted in Weitere.
void TBefunde::Anfuegen(std::string zeile) {
    if (Zeilen.size() < MeldungenHoechstens) {
        Zeilen.push_back(std::move(zeile));
    } else {
        ++Weitere;
    }
}

TBefunde Befunde(const TGelesenesPaar& paar) {
    TBefunde befunde;
    std::unordered_map<std::int32_t, std::size_t> erster; // number -> its first record
    TPersonwerte werte;
    TPersonwerte wieder;
    TKlausurwerte klausurwerte;
    TKlausurwerte klausurWieder;
    for (const TGelesenePerson& person : paar.Personen) {
        const TPerson& p = person.Daten;
        TFeldbefunde<PersonSpalten.size()> satz(
            befunde, paar.PersonDatei + ", Satz " + Zahl(static_cast<std::int64_t>(person.Satz)) +
                         " (Matrikelnummer " + Zahl(p.Matrikelnummer) + "): ");
        if (p.Matrikelnummer < 0 || p.Matrikelnummer > MatrikelnummerHoechstens) {
            // Out-of-range and duplicate numbers mark the same field, so the import's view of it
            // is then not reported.
            satz.Fenster(PMatrikelnummer, "die Matrikelnummer liegt außerhalb 0 bis 9999; das Feld "
                                          "zeigt vier Ziffern");
        }
        // try_emplace keeps the first record, so with number 17 in records 3, 8 and 12, both later
        // ones refer to record 3.
        const auto [eintrag, neu] = erster.try_emplace(p.Matrikelnummer, person.Satz);
        if (!neu) {
            satz.Fenster(PMatrikelnummer, "die Matrikelnummer steht schon in Satz " +
                                              Zahl(static_cast<std::int64_t>(eintrag->second)));
        }
        // Length byte f belongs to field PName + f, so the text fields follow PName in column
        // order.
        for (std::size_t f = 0; f < person.Laengen.size(); ++f) {
            if (person.Laengen[f] > PersonTextfeldKapazitaeten[f]) {
                satz.Fenster(PName + f, Laengenbefund(PersonSpalten[PName + f], person.Laengen[f],
                                                      PersonTextfeldKapazitaeten[f]));
            }
        }
        if (p.Name.leer()) {
            satz.Fenster(PName, "der Name ist leer; das Fenster zeigt die Person mit leeren "
                                "Feldern");
        }
        // Any code beyond the table of abbreviations is reported.
        if (p.Fachrichtung >= std::size(FachrichtungKuerzel)) {
            satz.Fenster(PFachrichtung, "die Fachrichtung " + Zahl(p.Fachrichtung) +
                                            " liegt über 8; das Fenster zeigt WI und speichert "
                                            "beim Ändern 8");
        }
        // Both semesters share one bound and one message, differing only in the column name.
        const std::pair<std::size_t, std::uint8_t> semester[] = {
            {PVerwaltungssemester, p.Verwaltungssemester}, {PFachsemester, p.Fachsemester}};
        for (const auto& [feld, wert] : semester) {
            if (wert > SemesterHoechstens) {
                satz.Fenster(feld, "das " + std::string(PersonSpalten[feld]) + " " + Zahl(wert) +
                                       " liegt über 20; das Fenster zeigt 20 und speichert beim "
                                       "Ändern 20");
            }
        }
        // Whether the number is taken twice is the whole table's question; the answer is above.
        PersonWerte(p, werte);
        // The export's cells of the record are read back with the import's own row reader.
        const TPersonzeile gelesen = PersonzeileLesen(Zellen(werte));
        // Only a record read otherwise needs the cells of what was read.
        const bool anders = PersonBild(gelesen.Person) != PersonBild(p);
        // Comparing the images first spares filling wieder for records that come back unchanged.
        if (anders) {
            PersonWerte(gelesen.Person, wieder);
        }
        satz.Import(gelesen.Fehler, werte, anders ? &wieder : nullptr, PersonSpalten, 0);

        // Both exam arrays get the person columns once per person, before its exams; Import skips
        // those columns by starting at KFach.
        KlausurPersonWerte(&p, klausurwerte);
        KlausurPersonWerte(&p, klausurWieder);
        for (std::size_t k = 0; k < person.Klausuren.size(); ++k) {
            const TGeleseneKlausur& klausur = person.Klausuren[k];
            TFeldbefunde<KlausurSpalten.size()> ksatz(
                befunde, paar.KlausurDatei + ", Satz " +
                             Zahl(static_cast<std::int64_t>(klausur.Satz)) + " (Klausur " +
                             Zahl(static_cast<std::int64_t>(k + 1)) + " der Matrikelnummer " +
                             Zahl(p.Matrikelnummer) + "): ");
            KlausurBefunde(klausur, ksatz);
            // The row's number and names are its person's, checked in the person's row.
            KlausurWerte(klausur.Daten, klausurwerte);
            const TKlausurzeile kgelesen =
                KlausurzeileLesen(Zellen(klausurwerte), UnerheblichesJahr);
            const bool kanders = KlausurBild(kgelesen.Klausur) != KlausurBild(klausur.Daten);
            if (kanders) {
                KlausurWerte(kgelesen.Klausur, klausurWieder);
            }
            ksatz.Import(kgelesen.Fehler, klausurwerte, kanders ? &klausurWieder : nullptr,
                         KlausurSpalten, KFach);
        }
    }
    // Exported, these are exam rows without a person, which the import refuses each.
    const std::size_t dahinter = paar.NachDemEnde.size() + paar.EndesaetzeNachDemEnde;
    // End records and exam records behind the last person are counted together; the share with a
    // subject is named in the text.
    if (dahinter > 0) {
        befunde.Anfuegen(paar.KlausurDatei + ": " + Zahl(static_cast<std::int64_t>(dahinter)) +
                         (dahinter == 1 ? " Satz" : " Sätze") +
                         " nach dem Endesatz der letzten Person, davon " +
                         Zahl(static_cast<std::int64_t>(paar.NachDemEnde.size())) +
                         " mit Fach; das Programm liest sie nicht und speichert sie nicht wieder");
    }
    // Bytes too few for a whole record get a line of their own.
    if (paar.RestBytes > 0) {
        befunde.Anfuegen(paar.KlausurDatei + ": " +
                         Zahl(static_cast<std::int64_t>(paar.RestBytes)) +
                         (paar.RestBytes == 1 ? " Byte" : " Bytes") +
                         " nach dem letzten ganzen Satz; das Programm liest sie nicht");
    }
    return befunde;
}

} // namespace tabelle
