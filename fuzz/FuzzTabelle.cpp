// Feeds arbitrary bytes through the table program's import as a person table and an exam
// table. Any input must end in one of two ways: refused, with every problem named in a file
// and a line that exist; or accepted, and then every row kept obeys the window's rules, the pair
// written loads with the program's own loader and holds exactly those rows in their order, and
// exporting it and importing the export gives the same rows again. Every message is valid
// UTF-8, and no cell of the export begins like a formula, but the telephone number with its
// mask's "+".
//
// Input: byte 0 bit 0: there is an exam table. Bytes 1 and 2 (little-endian) the length of the
// person table, taken modulo what remains; the rest is the person table, then the exam table.

#include "Ausfuhr.h"
#include "CsvLesen.h"
#include "Datentypen_Dateibild.h"
#include "Einlesen.h"
#include "Fuzzumgebung.h"
#include "Paarlesen.h"
#include "Paarprobe.h"
#include "Spalten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Kalender.h"
#include "kern/Maske.h"
#include "kern/Meldung.h"
#include "kern/Utf8.h"
#include "kern/Zeichensatz.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int AktuellesJahr = 2026;

using fuzz::GespeichertUndGelesen;
using fuzz::Meldungen;
using fuzz::Ordner;
using fuzz::Pruefen;
using fuzz::Verletzt;
using fuzz::ZustandLeeren;

std::size_t Zeilenzahl(const std::string& text) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
           static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
}

template <std::uint8_t K> void TextPruefen(const plattform::TKurzString<K>& feld, const char* was) {
    Pruefen(feld.Laenge <= K, std::string(was) + ": Länge über der Kapazität");
    for (const char b : feld.text()) {
        Pruefen(
            !plattform::Steuerzeichen(plattform::Windows1252Zeichen(static_cast<unsigned char>(b))),
            std::string(was) + ": Steuerzeichen");
    }
}

void MaskePruefen(const plattform::TKurzString<30>& feld, std::u32string_view vorlage,
                  std::size_t gespeichert, const char* was) {
    std::u32string text;
    for (const char b : feld.text()) {
        text.push_back(plattform::Windows1252Zeichen(static_cast<unsigned char>(b)));
    }
    plattform::TMaske maske(vorlage, U'.');
    Pruefen(text.size() == gespeichert && maske.Ausfuellen(text) &&
                maske.Text().substr(0, gespeichert) == text,
            std::string(was) + " nicht, wie das Feld es liest");
}

// Every row kept obeys the rules the window applies on entry.
void RegelnPruefen(const tabelle::TEinlesung& e) {
    Pruefen(e.Personen.size() == e.Klausuren.size(), "Klausuren ohne Person");
    std::set<std::int32_t> nummern;
    for (std::size_t i = 0; i < e.Personen.size(); ++i) {
        const TPerson& p = e.Personen[i];
        Pruefen(p.Matrikelnummer >= 0 && p.Matrikelnummer <= 9999, "Matrikelnummer");
        Pruefen(nummern.insert(p.Matrikelnummer).second, "Matrikelnummer doppelt");
        Pruefen(!p.Name.leer(), "Name leer");
        TextPruefen(p.Name, "Name");
        TextPruefen(p.Vorname, "Vorname");
        TextPruefen(p.StrasseHausnr, "StrasseHausnr");
        TextPruefen(p.Wohnort, "Wohnort");
        TextPruefen(p.EMail, "EMail");
        plattform::TKurzString<30> plz{};
        plz.setzen(p.PLZ.text());
        MaskePruefen(plz, tabelle::PlzVorlage, tabelle::PlzGespeichert, "PLZ");
        MaskePruefen(p.Telefonnummer, tabelle::TelefonVorlage, tabelle::TelefonGespeichert,
                     "Telefonnummer");
        Pruefen(p.Fachrichtung <= 8, "Fachrichtung");
        Pruefen(p.Verwaltungssemester <= 20 && p.Fachsemester <= 20, "Semester");
        for (const TKlausur& k : e.Klausuren[i]) {
            Pruefen(!k.Fachname.leer(), "Fach leer");
            TextPruefen(k.Fachname, "Fach");
            const auto datum = plattform::TageZuKalenderdatum(k.Datum);
            Pruefen(datum && plattform::KalenderdatumZuTagen(*datum) &&
                        std::bit_cast<std::uint64_t>(*plattform::KalenderdatumZuTagen(*datum)) ==
                            std::bit_cast<std::uint64_t>(static_cast<double>(k.Datum)),
                    "Datum kein ganzer Tag");
            Pruefen(k.Punkte <= 100, "Punkte");
        }
    }
}

template <std::size_t N> std::string Bytes(const std::array<unsigned char, N>& bild) {
    return {bild.begin(), bild.end()};
}

void GleicheZeilen(const tabelle::TEinlesung& a, const tabelle::TEinlesung& b, const char* was) {
    Pruefen(a.Personen.size() == b.Personen.size(), std::string(was) + ": Anzahl der Personen");
    for (std::size_t i = 0; i < a.Personen.size(); ++i) {
        Pruefen(Bytes(PersonBild(a.Personen[i])) == Bytes(PersonBild(b.Personen[i])),
                std::string(was) + ": Person " + std::to_string(i));
        Pruefen(a.Klausuren[i].size() == b.Klausuren[i].size(),
                std::string(was) + ": Anzahl der Klausuren");
        for (std::size_t k = 0; k < a.Klausuren[i].size(); ++k) {
            Pruefen(Bytes(KlausurBild(a.Klausuren[i][k])) == Bytes(KlausurBild(b.Klausuren[i][k])),
                    std::string(was) + ": Klausur");
        }
    }
}

// No cell begins with what makes a spreadsheet program compute, but the telephone number of
// `telefon` (a column past the end: none).
void KeineFormeln(const std::string& csv, std::size_t telefon) {
    const auto tabelle = tabelle::CsvLesen(csv);
    Pruefen(std::holds_alternative<tabelle::TCsvTabelle>(tabelle), "Export nicht lesbar");
    for (const auto& zeile : std::get<tabelle::TCsvTabelle>(tabelle).Zeilen) {
        for (std::size_t s = 0; s < zeile.Felder.size(); ++s) {
            const std::string& feld = zeile.Felder[s];
            Pruefen(s == telefon || feld.empty() ||
                        std::string_view("=+-@\t\r").find(feld.front()) == std::string::npos,
                    "Export beginnt eine Formel: " + feld);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UmgebungEinrichten();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    if (groesse < 3) {
        return 0;
    }
    const bool mitKlausuren = (daten[0] & 1) != 0;
    const std::size_t rest = groesse - 3;
    const std::size_t personenLaenge = (daten[1] | std::size_t{daten[2]} << 8) % (rest + 1);
    const auto* anfang = reinterpret_cast<const char*>(daten) + 3;
    const tabelle::TEingabedatei personen{"p.csv", std::string(anfang, personenLaenge)};
    const tabelle::TEingabedatei klausuren{
        "k.csv", std::string(anfang + personenLaenge, rest - personenLaenge)};

    const auto einlesung =
        tabelle::Einlesen(personen, mitKlausuren ? &klausuren : nullptr, AktuellesJahr);
    if (!einlesung.Probleme.empty()) {
        for (const auto& problem : einlesung.Probleme) {
            const auto& datei = problem.Datei == "p.csv" ? personen : klausuren;
            Pruefen(problem.Datei == "p.csv" || (mitKlausuren && problem.Datei == "k.csv"),
                    "Problem in einer fremden Datei");
            Pruefen(!problem.Text.empty(), "Problem ohne Text");
            Pruefen(plattform::Utf8Fehlerstelle(tabelle::ProblemText(problem)) == std::string::npos,
                    "Meldung ist kein UTF-8");
            Pruefen(problem.Zeile >= 1 && problem.Zeile <= Zeilenzahl(datei.Inhalt),
                    "Problem in einer Zeile, die es nicht gibt: " + tabelle::ProblemText(problem));
        }
        return 0;
    }
    RegelnPruefen(einlesung);

    // The pair loads, and holds the rows in their order.
    const auto paar = GespeichertUndGelesen(einlesung);
    if (!paar) {
        return 0;
    }
    tabelle::TEinlesung geladen;
    for (const auto& p : paar->Personen) {
        geladen.Personen.push_back(p.Daten);
        geladen.Klausuren.emplace_back();
        for (const auto& k : p.Klausuren) {
            geladen.Klausuren.back().push_back(k.Daten);
        }
    }
    GleicheZeilen(einlesung, geladen, "geladen");

    // Its export comes back as the same rows, with either separator.
    for (const char trennzeichen : {';', ','}) {
        const auto csv = tabelle::CsvAusfuhr(*paar, Ordner + "/aus.csv", trennzeichen);
        KeineFormeln(csv[0].Inhalt, tabelle::PTelefonnummer);
        KeineFormeln(csv[1].Inhalt, tabelle::KlausurSpalten.size());
        const tabelle::TEingabedatei p{"p.csv", csv[0].Inhalt};
        const tabelle::TEingabedatei k{"k.csv", csv[1].Inhalt};
        const auto wieder = tabelle::Einlesen(p, &k, AktuellesJahr);
        Pruefen(wieder.Probleme.empty(),
                "Export nicht wieder lesbar: " +
                    (wieder.Probleme.empty() ? std::string()
                                             : tabelle::ProblemText(wieder.Probleme.front())));
        GleicheZeilen(einlesung, wieder, "wieder eingelesen");
    }
    ZustandLeeren();
    return 0;
}
