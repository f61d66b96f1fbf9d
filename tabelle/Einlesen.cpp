#include "Einlesen.h"

#include "Arbeitsmappe.h"
#include "CsvLesen.h"
#include "Formelschutz.h"
#include "Meldungstext.h"
#include "Spalten.h"
#include "Zeilenpruefung.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>

namespace tabelle {

namespace {

using TSpalte = std::optional<std::size_t>; // a column of the CSV file, from 0

// Which column of the file holds which field of the table.
template <std::size_t N> struct TKopf {
    std::array<TSpalte, N> spalteVon{};
    // Per column of the file: it has a name, a known one or one already reported; the values
    // of the others are reported.
    std::vector<bool> benannt;
};

std::string_view OhneRandLeerzeichen(std::string_view text) {
    const auto anfang = text.find_first_not_of(' ');
    if (anfang == std::string_view::npos) {
        return {};
    }
    return text.substr(anfang, text.find_last_not_of(' ') - anfang + 1);
}

// The problems of one file or sheet: the first kept by place, the others counted.
struct TProblemliste {
    std::vector<TProblem> probleme;
    std::size_t weitere = 0;

    void NachOrtOrdnen() {
        std::stable_sort(probleme.begin(), probleme.end(),
                         [](const TProblem& a, const TProblem& b) {
                             return std::tie(a.Zeile, a.Spalte) < std::tie(b.Zeile, b.Spalte);
                         });
    }
    void Kuerzen() {
        if (probleme.size() > MeldungenHoechstens) {
            weitere += probleme.size() - MeldungenHoechstens;
            probleme.resize(MeldungenHoechstens);
        }
    }
};

class TPruefer {
public:
    TPruefer(const std::string& datei, TProblemliste& probleme, std::string blatt = {})
        : datei_(datei)
        , blatt_(std::move(blatt))
        , probleme_(probleme) {}

    // Problems come row by row, so once enough are kept, those of later rows are only counted.
    // A row's own come in any order of its columns; when they pile up, the first by place are
    // kept. The list stays short however many rows or columns are bad.
    void Melden(std::size_t zeile, std::size_t spalte, std::string text) {
        auto& probleme = probleme_.probleme;
        if (probleme.size() >= MeldungenHoechstens && zeile > probleme.back().Zeile) {
            ++probleme_.weitere;
            return;
        }
        probleme.push_back({datei_, zeile, spalte, std::move(text), blatt_});
        if (probleme.size() >= 2 * MeldungenHoechstens) {
            probleme_.NachOrtOrdnen();
            probleme_.Kuerzen();
        }
    }

    template <std::size_t N>
    TKopf<N> KopfLesen(const TCsvZeile& kopf, const std::array<std::string_view, N>& namen,
                       std::span<const std::size_t> pflicht) {
        TKopf<N> ergebnis;
        ergebnis.benannt.assign(kopf.Felder.size(), false);
        for (std::size_t s = 0; s < kopf.Felder.size(); ++s) {
            const std::string_view name = OhneRandLeerzeichen(kopf.Felder[s]);
            if (name.empty()) {
                continue; // a column without a name may only be empty
            }
            const auto gefunden = std::find(namen.begin(), namen.end(), name);
            if (gefunden == namen.end()) {
                std::string bekannt;
                for (const auto& n : namen) {
                    bekannt += (bekannt.empty() ? "" : ", ") + std::string(n);
                }
                Melden(kopf.Zeile, s + 1,
                       "unbekannte Spalte " + Anzeige(name) + " (bekannt sind " + bekannt + ")");
                ergebnis.benannt[s] = true;
                continue;
            }
            const auto feld = static_cast<std::size_t>(gefunden - namen.begin());
            if (ergebnis.spalteVon[feld]) {
                Melden(kopf.Zeile, s + 1,
                       "die Spalte " + Anzeige(name) + " steht schon in Spalte " +
                           std::to_string(*ergebnis.spalteVon[feld] + 1));
                ergebnis.benannt[s] = true;
                continue;
            }
            ergebnis.spalteVon[feld] = s;
            ergebnis.benannt[s] = true;
        }
        for (const std::size_t feld : pflicht) {
            if (!ergebnis.spalteVon[feld]) {
                Melden(kopf.Zeile, 0, "die Spalte " + Anzeige(namen[feld]) + " fehlt");
            }
        }
        return ergebnis;
    }

    // Values in columns without a name, and beyond the header.
    template <std::size_t N> void Ueberzaehlige(const TCsvZeile& zeile, const TKopf<N>& kopf) {
        for (std::size_t s = 0; s < zeile.Felder.size(); ++s) {
            if ((s >= kopf.benannt.size() || !kopf.benannt[s]) && !zeile.Felder[s].empty()) {
                Melden(zeile.Zeile, s + 1,
                       Anzeige(zeile.Felder[s]) +
                           " steht in einer Spalte ohne Namen der Kopfzeile");
            }
        }
    }

    const std::string& Datei() const { return datei_; }

private:
    const std::string& datei_;
    const std::string blatt_; // empty for a CSV file
    TProblemliste& probleme_;
};

// One row: its cells by field, and what went wrong.
template <std::size_t N> class TZeile {
public:
    TZeile(const TCsvZeile& zeile, const TKopf<N>& kopf,
           const std::array<std::string_view, N>& namen, TPruefer& pruefer)
        : zeile_(zeile)
        , kopf_(kopf)
        , namen_(namen)
        , pruefer_(pruefer) {
        for (std::size_t feld = 0; feld < N; ++feld) {
            const TSpalte s = kopf_.spalteVon[feld];
            zellen_[feld] = s && *s < zeile_.Felder.size() ? std::string_view(zeile_.Felder[*s])
                                                           : std::string_view();
        }
    }

    // A column the table does not have is an empty cell.
    const std::array<std::string_view, N>& Zellen() const { return zellen_; }
    std::string_view Zelle(std::size_t feld) const { return zellen_[feld]; }

    void Melden(std::size_t feld, const std::string& text) {
        gut_ = false;
        // Only a column that must be there can be missing and fail; the header's problem
        // says so once.
        if (const TSpalte s = kopf_.spalteVon[feld]) {
            pruefer_.Melden(zeile_.Zeile, *s + 1, std::string(namen_[feld]) + ": " + text);
        }
    }
    void Melden(const std::vector<TFeldfehler>& fehler) {
        for (const TFeldfehler& f : fehler) {
            Melden(f.Feld, f.Text);
        }
    }

    bool Gut() const { return gut_; }

private:
    const TCsvZeile& zeile_;
    const TKopf<N>& kopf_;
    const std::array<std::string_view, N>& namen_;
    TPruefer& pruefer_;
    std::array<std::string_view, N> zellen_;
    bool gut_ = true;
};

bool Fehlerfrei(const std::vector<TFeldfehler>& fehler, std::size_t feld) {
    return std::none_of(fehler.begin(), fehler.end(),
                        [feld](const TFeldfehler& f) { return f.Feld == feld; });
}

struct TBekanntePerson {
    std::size_t zeile;
    std::string name;
    std::string vorname;
    std::optional<std::size_t> index; // into TEinlesung::Personen when the row is sound
};

std::optional<TCsvTabelle> TabelleLesen(const TEingabedatei& datei, TPruefer& pruefer) {
    if (datei.Inhalt.starts_with("PK\x03\x04")) {
        // The user saved a workbook under a CSV name, or named it so.
        pruefer.Melden(1, 0,
                       "ist ein ZIP-Archiv, wohl eine Arbeitsmappe; unter einem Namen auf .xlsx "
                       "oder .ods wird sie als Arbeitsmappe gelesen");
        return std::nullopt;
    }
    auto gelesen = CsvLesen(datei.Inhalt);
    if (const auto* fehler = std::get_if<TCsvFehler>(&gelesen)) {
        pruefer.Melden(fehler->Zeile, fehler->Spalte, fehler->Text);
        return std::nullopt;
    }
    auto tabelle = std::get<TCsvTabelle>(std::move(gelesen));
    // The export's guard against formulas comes off every cell, whatever its column.
    for (TCsvZeile& zeile : tabelle.Zeilen) {
        for (std::string& feld : zeile.Felder) {
            if (OhneFormelschutz(feld).size() != feld.size()) {
                feld.erase(0, 1);
            }
        }
    }
    if (tabelle.Zeilen.empty()) {
        pruefer.Melden(1, 0, "die Datei ist leer; ihre erste Zeile muß die Spaltennamen tragen");
        return std::nullopt;
    }
    return tabelle;
}

constexpr std::array<std::size_t, 2> PersonPflicht = {PMatrikelnummer, PName};
constexpr std::array<std::size_t, 4> KlausurPflicht = {KMatrikelnummer, KFach, KDatum, KPunkte};

void PersonenLesen(const std::vector<TCsvZeile>& zeilen, TPruefer& pruefer, TEinlesung& einlesung,
                   std::unordered_map<std::int32_t, TBekanntePerson>& bekannt) {
    const auto kopf = pruefer.KopfLesen(zeilen.front(), PersonSpalten, PersonPflicht);
    for (std::size_t i = 1; i < zeilen.size(); ++i) {
        const TCsvZeile& csv = zeilen[i];
        pruefer.Ueberzaehlige(csv, kopf);
        TZeile zeile(csv, kopf, PersonSpalten, pruefer);
        const TPersonzeile gelesen = PersonzeileLesen(zeile.Zellen());
        const std::int32_t nummer = gelesen.Person.Matrikelnummer;
        if (Fehlerfrei(gelesen.Fehler, PMatrikelnummer)) {
            const auto [eintrag, neu] = bekannt.try_emplace(
                nummer, TBekanntePerson{csv.Zeile, std::string(zeile.Zelle(PName)),
                                        std::string(zeile.Zelle(PVorname)), std::nullopt});
            if (!neu) {
                zeile.Melden(PMatrikelnummer, Anzeige(zeile.Zelle(PMatrikelnummer)) +
                                                  " steht schon in Zeile " +
                                                  std::to_string(eintrag->second.zeile));
            }
        }
        zeile.Melden(gelesen.Fehler);
        if (zeile.Gut()) {
            bekannt.at(nummer).index = einlesung.Personen.size();
            einlesung.Personen.push_back(gelesen.Person);
            einlesung.Klausuren.emplace_back();
        }
    }
}

void KlausurenLesen(const std::vector<TCsvZeile>& zeilen, TPruefer& pruefer, TEinlesung& einlesung,
                    const std::unordered_map<std::int32_t, TBekanntePerson>& bekannt,
                    int aktuellesJahr) {
    const auto kopf = pruefer.KopfLesen(zeilen.front(), KlausurSpalten, KlausurPflicht);
    for (std::size_t i = 1; i < zeilen.size(); ++i) {
        const TCsvZeile& csv = zeilen[i];
        pruefer.Ueberzaehlige(csv, kopf);
        TZeile zeile(csv, kopf, KlausurSpalten, pruefer);
        const TKlausurzeile gelesen = KlausurzeileLesen(zeile.Zellen(), aktuellesJahr);
        const TBekanntePerson* person = nullptr;
        if (Fehlerfrei(gelesen.Fehler, KMatrikelnummer)) {
            const auto gefunden = bekannt.find(gelesen.Matrikelnummer);
            if (gefunden == bekannt.end()) {
                zeile.Melden(KMatrikelnummer, Anzeige(zeile.Zelle(KMatrikelnummer)) +
                                                  " ist keine Person der Personendatei");
            } else {
                person = &gefunden->second;
            }
        }
        // The names are there for the reader; when given, they must be the person's, so that
        // rows sorted apart from their numbers are caught.
        if (person != nullptr) {
            const std::pair<std::size_t, const std::string*> namen[] = {
                {KName, &person->name}, {KVorname, &person->vorname}};
            for (const auto& [feld, soll] : namen) {
                if (!zeile.Zelle(feld).empty() && zeile.Zelle(feld) != *soll) {
                    zeile.Melden(feld, Anzeige(zeile.Zelle(feld)) + " ist nicht der " +
                                           std::string(KlausurSpalten[feld]) +
                                           " der Person in Zeile " + std::to_string(person->zeile) +
                                           " der Personendatei, " + Anzeige(*soll));
                }
            }
        }
        zeile.Melden(gelesen.Fehler);
        if (zeile.Gut() && person != nullptr && person->index) {
            einlesung.Klausuren[*person->index].push_back(gelesen.Klausur);
        }
    }
}

// The persons' problems, then the exams', each in the order of their places; the first
// MeldungenHoechstens of them kept.
void ProblemeSammeln(TEinlesung& einlesung, TProblemliste personen, TProblemliste klausuren) {
    personen.NachOrtOrdnen();
    klausuren.NachOrtOrdnen();
    personen.probleme.insert(personen.probleme.end(),
                             std::make_move_iterator(klausuren.probleme.begin()),
                             std::make_move_iterator(klausuren.probleme.end()));
    personen.weitere += klausuren.weitere;
    personen.Kuerzen();
    einlesung.Probleme = std::move(personen.probleme);
    einlesung.WeitereProbleme = personen.weitere;
}

} // namespace

std::string ProblemText(const TProblem& problem) {
    if (problem.Zeile == 0) {
        return problem.Datei + ": " + problem.Text;
    }
    if (!problem.Blatt.empty()) {
        // A sheet's name as it stands, unless the rule for values cuts or marks it.
        const std::string blatt = Anzeige(problem.Blatt);
        return problem.Datei + ":" + (blatt == "'" + problem.Blatt + "'" ? problem.Blatt : blatt) +
               (problem.Spalte == 0 ? ", Zeile " + std::to_string(problem.Zeile)
                                    : "!" + Zellname(problem.Zeile, problem.Spalte - 1)) +
               ": " + problem.Text;
    }
    std::string text = problem.Datei + ":" + std::to_string(problem.Zeile) + ":";
    if (problem.Spalte != 0) {
        text += std::to_string(problem.Spalte) + ":";
    }
    return text + " " + problem.Text;
}

TEinlesung Einlesen(const TEingabedatei& personen, const TEingabedatei* klausuren,
                    int aktuellesJahr) {
    TEinlesung einlesung;
    std::unordered_map<std::int32_t, TBekanntePerson> bekannt;
    TProblemliste personProbleme;
    TPruefer personPruefer(personen.Name, personProbleme);
    const auto personTabelle = TabelleLesen(personen, personPruefer);
    if (personTabelle) {
        PersonenLesen(personTabelle->Zeilen, personPruefer, einlesung, bekannt);
    }
    TProblemliste klausurProbleme;
    if (klausuren != nullptr) {
        TPruefer klausurPruefer(klausuren->Name, klausurProbleme);
        const auto klausurTabelle = TabelleLesen(*klausuren, klausurPruefer);
        // Without the persons, no exam could be given its person.
        if (klausurTabelle && personTabelle) {
            KlausurenLesen(klausurTabelle->Zeilen, klausurPruefer, einlesung, bekannt,
                           aktuellesJahr);
        }
    }
    ProblemeSammeln(einlesung, std::move(personProbleme), std::move(klausurProbleme));
    return einlesung;
}

TEinlesung Einlesen(const TGeleseneTabelle& personen, const TGeleseneTabelle* klausuren,
                    int aktuellesJahr) {
    TEinlesung einlesung;
    std::unordered_map<std::int32_t, TBekanntePerson> bekannt;
    TProblemliste personProbleme;
    TPruefer personPruefer(personen.Datei, personProbleme, personen.Blatt);
    if (personen.Zeilen.empty()) {
        personPruefer.Melden(1, 0,
                             "das Blatt ist leer; seine erste Zeile muß die Spaltennamen "
                             "tragen");
    } else {
        PersonenLesen(personen.Zeilen, personPruefer, einlesung, bekannt);
    }
    TProblemliste klausurProbleme;
    // An empty sheet of exams holds none, as a missing one.
    if (klausuren != nullptr && !klausuren->Zeilen.empty() && !personen.Zeilen.empty()) {
        TPruefer klausurPruefer(klausuren->Datei, klausurProbleme, klausuren->Blatt);
        KlausurenLesen(klausuren->Zeilen, klausurPruefer, einlesung, bekannt, aktuellesJahr);
    }
    ProblemeSammeln(einlesung, std::move(personProbleme), std::move(klausurProbleme));
    return einlesung;
}

TSchreibbericht PaarSpeichern(const TEinlesung& einlesung, const std::string& ziel,
                              plattform::TZielart art) {
    TEigeneSammlung sammlung;
    TSammlungsaufbau aufbau(sammlung);
    for (std::size_t i = 0; i < einlesung.Personen.size(); ++i) {
        // Each person goes behind the one before, so the list keeps the order of the rows.
        aufbau.PersonAnhaengen(einlesung.Personen[i]);
        for (const TKlausur& klausur : einlesung.Klausuren[i]) {
            aufbau.KlausurAnhaengen(klausur);
        }
    }
    return SammlungSchreiben(*sammlung, ziel, art);
}

} // namespace tabelle
