// `pruefen` applies the import's rules: a pair in which it finds nothing comes back from an
// export and an import as the same pair, and one in which it finds something does not. For a
// table of the cases that slipped through before, for every pair of the loader's fuzz corpus,
// and for every value of the corpus's records alone in a pair the window could have written.

#include "Tabellenhilfen.h"

#include "Arbeitszustand.h"
#include "Ausfuhr.h"
#include "Datentypen_Dateibild.h"
#include "Einlesen.h"
#include "Ladeeingabe.h"
#include "Paarlesen.h"
#include "Pruefen.h"
#include "Testordner.h"
#include "UKlausur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int AktuellesJahr = 2026;

// The offsets of the text fields in a person record (Name to EMail).
constexpr std::size_t PersonTextfelder[] = {4, 35, 66, 97, 108, 139, 170};

// A pair's bytes as a save writes the same records: every byte that carries nothing (filler,
// the tail of a text behind its length, all but the first byte of an end record) zero, every
// other as it stands, length bytes above the capacity included. Bytes of no whole record stay.
std::string PersonenKanonisch(std::string bytes) {
    for (std::size_t an = 0; an + PersonSatzgroesse <= bytes.size(); an += PersonSatzgroesse) {
        auto* satz = reinterpret_cast<unsigned char*>(bytes.data() + an);
        TPerson person{};
        PersonAusBild(satz, person);
        TPersonBild bild = PersonBild(person);
        for (const std::size_t feld : PersonTextfelder) {
            bild[feld] = satz[feld];
        }
        std::copy(bild.begin(), bild.end(), satz);
    }
    return bytes;
}

std::string KlausurenKanonisch(std::string bytes) {
    for (std::size_t an = 0; an + KlausurSatzgroesse <= bytes.size(); an += KlausurSatzgroesse) {
        auto* satz = reinterpret_cast<unsigned char*>(bytes.data() + an);
        TKlausurBild bild = Endesatz();
        if (!IstEndesatz(satz)) {
            TKlausur klausur{};
            KlausurAusBild(satz, klausur);
            bild = KlausurBild(klausur);
            bild[0] = satz[0];
        }
        std::copy(bild.begin(), bild.end(), satz);
    }
    return bytes;
}

class Pruefen : public ArbeitszustandTest {
protected:
    // A file written anew: truncating one in place makes ext4 flush it on closing, which costs
    // milliseconds each time.
    void Neu(const std::string& name, const std::string& inhalt) const {
        ::unlink(ordner.pfad(name).c_str());
        Schreiben(ordner.pfad(name), inhalt);
    }

    // The pair as `pruefen` reads it: only reading, nothing completed or removed.
    std::optional<tabelle::TGelesenesPaar> Gelesen(const std::string& name) {
        auto paar = tabelle::PaarLesen(ordner.pfad(name), tabelle::TLesart::NurLesen);
        rekorder.leeren();
        return paar;
    }

    // Exported as CSV and imported: whether that gives the pair `quelle` again, byte for byte
    // in every byte that carries something. With `ziel`, the import is saved there as the
    // program saves it; without, its records are compared as the save writes them. The
    // import's problems go to `probleme`, the bytes it gives to `bytes`.
    struct TPaarbytes {
        std::string personen;
        std::string klausuren;
    };
    bool RundreiseGleich(const tabelle::TGelesenesPaar& paar, const std::string& quelle,
                         const std::string& ziel = {},
                         std::vector<tabelle::TProblem>* probleme = {}, TPaarbytes* bytes = {}) {
        const auto csv = tabelle::CsvAusfuhr(paar, ordner.pfad("aus.csv"), ';');
        const tabelle::TEingabedatei personen{"p.csv", csv[0].Inhalt};
        const tabelle::TEingabedatei klausuren{"k.csv", csv[1].Inhalt};
        const auto einlesung = tabelle::Einlesen(personen, &klausuren, AktuellesJahr);
        if (probleme != nullptr) {
            *probleme = einlesung.Probleme;
        }
        if (!einlesung.Probleme.empty()) {
            return false;
        }
        std::vector<TTestperson> eingelesen;
        for (std::size_t i = 0; i < einlesung.Personen.size(); ++i) {
            eingelesen.push_back({einlesung.Personen[i], einlesung.Klausuren[i]});
        }
        const std::string personBytes = PersonenBytes(eingelesen);
        const std::string klausurBytes = KlausurenBytes(eingelesen);
        if (!ziel.empty()) {
            EXPECT_TRUE(tabelle::PaarSpeichern(einlesung, ordner.pfad(ziel)));
            EXPECT_EQ(Lesen(ordner.pfad(ziel)), personBytes);
            EXPECT_EQ(Lesen(ordner.pfad(KlsDateiname(ziel))), klausurBytes);
        }
        if (bytes != nullptr) {
            *bytes = {personBytes, klausurBytes};
        }
        return personBytes == PersonenKanonisch(Lesen(ordner.pfad(quelle))) &&
               klausurBytes == KlausurenKanonisch(Lesen(ordner.pfad(KlsDateiname(quelle))));
    }

    TTestordner ordner;
};

// The values the import refuses or reads otherwise, found in the records with the person's
// number and the field; for a field the window shows oddly, only the window's finding.
TEST_F(Pruefen, WasDerImportAbweistOderAndersLiestIstEinBefund) {
    const std::string p = ordner.pfad("kurs.dat") + ", Satz 1 (Matrikelnummer 1): ";
    const std::string k = ordner.pfad("kurs.kls") + ", Satz 1 (Klausur 1 der Matrikelnummer 1): ";
    const std::string ab = "; der Import eines Exports weist das ab";
    const std::string datum = "' ist kein gültiges Datum (gelesen werden dd.mm.yyyy, dd.mm.yy, "
                              "yyyy-mm-dd und yyyy/mm/dd)";
    struct Fall {
        std::string was;
        std::function<void(TPerson&, TKlausur&)> aendern;
        std::vector<std::string> befunde;
    };
    const Fall faelle[] = {
        {"wie das Fenster speichert",
         [](TPerson& p, TKlausur&) {
             p.PLZ.setzen("D  -12345 ");
             p.Telefonnummer.setzen("+49 (221  ) 4711              ");
         },
         {}},
        // The CSV export guards it with an apostrophe, which the import takes off again.
        {"ein Name wie eine Formel",
         [](TPerson& p, TKlausur&) { p.Name.setzen("=SUMME(A1)"); },
         {}},
        {"eine Postleitzahl wie eine Formel",
         [](TPerson& p, TKlausur&) { p.PLZ.setzen("=1+1"); },
         {p +
          "PLZ: '=1+1': an Stelle 1 steht '=', dort nimmt das Feld einen Buchstaben oder "
          "nichts (Maske Lll-0000099)" +
          ab}},
        {"eine Telefonnummer außerhalb ihrer Maske",
         [](TPerson& p, TKlausur&) { p.Telefonnummer.setzen("0221 4711"); },
         {p +
          "Telefonnummer: '0221 4711': an Stelle 1 steht '0', dort steht im Feld '+' (Maske "
          "+99 (99999) 99999999999999999999999)" +
          ab}},
        {"ein Tabulator im Namen",
         [](TPerson& p, TKlausur&) { p.Name.setzen("M\xFCl\tler"); },
         {p + "Name: 'Mül<U+0009>ler': das Steuerzeichen U+0009 nimmt das Feld nicht an" + ab}},
        {"ein Wagenrücklauf im Vornamen",
         [](TPerson& p, TKlausur&) { p.Vorname.setzen("An\rna"); },
         {p + "Vorname: 'An<U+000D>na': das Steuerzeichen U+000D nimmt das Feld nicht an" + ab}},
        {"ein Byte ohne Zeichen in Windows-1252",
         [](TPerson& p, TKlausur&) { p.Wohnort.setzen("K\x81ln"); },
         {p + "Wohnort: 'K<U+0081>ln': das Steuerzeichen U+0081 nimmt das Feld nicht an" + ab}},
        {"ein Zeilenumbruch im Fach",
         [](TPerson&, TKlausur& k) { k.Fachname.setzen("Ma\nthe"); },
         {k + "Fach: 'Ma<U+000A>the': das Steuerzeichen U+000A nimmt das Feld nicht an" + ab}},
        {"zwei Felder einer Person, in der Folge der Felder",
         [](TPerson& p, TKlausur&) {
             p.PLZ.setzen("=1+1");
             p.Name.setzen("a\tb");
         },
         {p + "Name: 'a<U+0009>b': das Steuerzeichen U+0009 nimmt das Feld nicht an" + ab,
          p +
              "PLZ: '=1+1': an Stelle 1 steht '=', dort nimmt das Feld einen Buchstaben oder "
              "nichts (Maske Lll-0000099)" +
              ab}},
        {"ein Datum mit Uhrzeit",
         [](TPerson&, TKlausur& k) { k.Datum = 36526.5; },
         {k + "Datum: '0x40E1D5D000000000" + datum + ab}},
        {"ein Datum -0",
         [](TPerson&, TKlausur& k) { k.Datum = -0.0; },
         {k + "Datum: '0x8000000000000000" + datum + ab}},
        // Read otherwise: the import stores what the masked field reads.
        {"eine Postleitzahl in kleinen Buchstaben",
         [](TPerson& p, TKlausur&) { p.PLZ.setzen("d  -12345 "); },
         {p + "PLZ: der Import eines Exports liest 'd  -12345 ' als 'D  -12345 '"}},
        {"eine leere Postleitzahl",
         [](TPerson& p, TKlausur&) { p.PLZ.setzen(""); },
         {p + "PLZ: der Import eines Exports liest '' als '   -      '"}},
        {"eine kurze Telefonnummer",
         [](TPerson& p, TKlausur&) { p.Telefonnummer.setzen("+49 (221  ) 4711"); },
         {p + "Telefonnummer: der Import eines Exports liest '+49 (221  ) 4711' als "
              "'+49 (221  ) 4711              '"}},
        // The import refuses these too; the window's finding says it once.
        {"eine Fachrichtung über 8",
         [](TPerson& p, TKlausur&) { p.Fachrichtung = 9; },
         {p + "die Fachrichtung 9 liegt über 8; das Fenster zeigt WI und speichert beim Ändern 8"}},
        {"ein leerer Name",
         [](TPerson& p, TKlausur&) { p.Name.setzen(""); },
         {p + "der Name ist leer; das Fenster zeigt die Person mit leeren Feldern"}},
        {"Punkte über 100",
         [](TPerson&, TKlausur& k) { k.Punkte = 101; },
         {k + "die Punkte 101 liegen über 100; \"Klausur ändern\" nimmt sie so nicht an"}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        TPerson person = MitLeerenMasken(PersonMit(1, "Muster"));
        TKlausur klausur = KlausurMit("Mathe", 36526, 50);
        fall.aendern(person, klausur);
        PaarSchreiben(ordner.pfad("kurs.dat"), {{person, {klausur}}});
        const auto paar = Gelesen("kurs.dat");
        ASSERT_TRUE(paar.has_value());
        const tabelle::TBefunde befunde = tabelle::Befunde(*paar);
        EXPECT_EQ(befunde.Zeilen, fall.befunde);
        std::vector<tabelle::TProblem> probleme;
        EXPECT_EQ(RundreiseGleich(*paar, "kurs.dat", "wieder.dat", &probleme), befunde.Leer());
        // Each refusal of the import stands in a finding in the import's own words, unless
        // the window's finding of that field stands there instead.
        for (const tabelle::TProblem& problem : probleme) {
            const bool zitiert =
                std::any_of(befunde.Zeilen.begin(), befunde.Zeilen.end(),
                            [&](const auto& z) { return z.ends_with(problem.Text + ab); });
            const bool imFenster = fall.befunde.size() == 1 && !fall.befunde[0].ends_with(ab);
            EXPECT_TRUE(zitiert || imFenster) << tabelle::ProblemText(problem);
        }
    }
}

// The inputs of the loader's fuzz corpus, as the pairs they lay out.
struct TKorpuspaar {
    std::string name;
    std::string bytes;
    fuzz::TLadeeingabe eingabe;
};
std::vector<TKorpuspaar> Korpus() {
    std::vector<fs::path> pfade;
    for (const auto& eintrag : fs::directory_iterator(KARTEIWART_LADEKORPUS)) {
        pfade.push_back(eintrag.path());
    }
    std::sort(pfade.begin(), pfade.end());
    std::vector<TKorpuspaar> korpus;
    korpus.reserve(pfade.size()); // the views of each input point into its bytes
    for (const fs::path& pfad : pfade) {
        korpus.push_back({pfad.filename().string(), Lesen(pfad.string()), {}});
        const std::string& bytes = korpus.back().bytes;
        const auto eingabe = fuzz::LadeeingabeLesen(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        if (eingabe) {
            korpus.back().eingabe = *eingabe;
        } else {
            korpus.pop_back();
        }
    }
    return korpus;
}

// Every pair of the corpus: nothing found exactly when export and import give the same pair.
TEST_F(Pruefen, NichtsGefundenGenauWennDieRundreiseDasPaarGibt) {
    std::size_t mitBefund = 0;
    for (const TKorpuspaar& k : Korpus()) {
        SCOPED_TRACE(k.name);
        for (const std::string name : {"kurs.dat", "kurs.kls"}) {
            ::unlink(ordner.pfad(name).c_str());
        }
        if (!k.eingabe.OhnePersonendatei) {
            Schreiben(ordner.pfad("kurs.dat"), std::string(k.eingabe.Personen));
        }
        if (!k.eingabe.OhneKlausurdatei) {
            Schreiben(ordner.pfad("kurs.kls"), std::string(k.eingabe.Klausuren));
        }
        const auto paar = Gelesen("kurs.dat");
        // A pair that does not load has no records to check, and a pair without persons is
        // never written: the save refuses an empty list.
        if (!paar || paar->Personen.empty()) {
            continue;
        }
        const bool nichts = tabelle::Befunde(*paar).Leer();
        mitBefund += nichts ? 0 : 1;
        std::vector<tabelle::TProblem> probleme;
        EXPECT_EQ(nichts, RundreiseGleich(*paar, "kurs.dat", "wieder.dat", &probleme))
            << (probleme.empty() ? std::string() : tabelle::ProblemText(probleme.front()));
    }
    EXPECT_GT(mitBefund, 0u);
}

// The corpus's pairs all hold something the window never writes. So each value of their
// records, field by field, also stands alone in a pair the window could have written: nothing
// found exactly when the round trip gives that pair, and what the import makes of it is such a
// pair itself.
TEST_F(Pruefen, JederWertDesKorpusAllein) {
    struct TFeld {
        bool klausur;
        std::size_t an;
        std::size_t laenge;
    };
    // Every field of both records, by its place in the record.
    const TFeld felder[] = {{false, 0, 4},   {false, 4, 31},   {false, 35, 31},  {false, 66, 31},
                            {false, 97, 11}, {false, 108, 31}, {false, 139, 31}, {false, 170, 31},
                            {false, 201, 1}, {false, 202, 1},  {false, 203, 1},  {true, 0, 31},
                            {true, 32, 8},   {true, 40, 1}};
    TPerson person = MitLeerenMasken(PersonMit(1, "Muster"));
    person.StrasseHausnr.setzen("Weg 1");
    person.PLZ.setzen("D  -12345 ");
    person.Wohnort.setzen("K\xF6ln");
    person.Telefonnummer.setzen("+49 (221  ) 4711              ");
    person.EMail.setzen("m@uni.example");
    person.Verwaltungssemester = 3;
    const TPersonBild personBild = PersonBild(person);
    const TKlausurBild klausurBild = KlausurBild(KlausurMit("Mathe", 36526, 50));
    const std::string ende(KlausurSatzgroesse, '\0');

    std::set<std::pair<std::size_t, std::string>> werte;
    for (const TKorpuspaar& k : Korpus()) {
        for (std::size_t f = 0; f < std::size(felder); ++f) {
            const std::string_view datei =
                felder[f].klausur ? k.eingabe.Klausuren : k.eingabe.Personen;
            const std::size_t groesse = felder[f].klausur ? KlausurSatzgroesse : PersonSatzgroesse;
            for (std::size_t an = 0; an + groesse <= datei.size(); an += groesse) {
                std::string wert(datei.substr(an + felder[f].an, felder[f].laenge));
                if (felder[f].laenge == 31 || felder[f].laenge == 11) {
                    // A text: what lies behind its length carries nothing.
                    const auto laenge = static_cast<unsigned char>(wert[0]);
                    wert.resize(1 + std::min<std::size_t>(laenge, felder[f].laenge - 1));
                }
                werte.emplace(f, std::move(wert));
            }
        }
    }
    std::size_t ohneBefund = 0;
    std::size_t mitBefund = 0;
    std::size_t eingelesen = 0;
    for (const auto& [f, wert] : werte) {
        std::string personen(personBild.begin(), personBild.end());
        std::string klausuren(klausurBild.begin(), klausurBild.end());
        (felder[f].klausur ? klausuren : personen).replace(felder[f].an, wert.size(), wert);
        Neu("kurs.dat", personen);
        Neu("kurs.kls", klausuren + ende);
        const auto paar = Gelesen("kurs.dat");
        ASSERT_TRUE(paar.has_value());
        const tabelle::TBefunde befunde = tabelle::Befunde(*paar);
        ++(befunde.Leer() ? ohneBefund : mitBefund);
        std::vector<tabelle::TProblem> probleme;
        TPaarbytes bytes;
        const bool gleich = RundreiseGleich(*paar, "kurs.dat", {}, &probleme, &bytes);
        EXPECT_EQ(befunde.Leer(), gleich)
            << "Feld " << f << ": "
            << (befunde.Leer() ? tabelle::ProblemText(probleme.front()) : befunde.Zeilen.front());
        if (probleme.empty() && !gleich) {
            // Read otherwise: what the import wrote is found clean and comes back as it is.
            ++eingelesen;
            Neu("wieder.dat", bytes.personen);
            Neu("wieder.kls", bytes.klausuren);
            const auto wieder = Gelesen("wieder.dat");
            ASSERT_TRUE(wieder.has_value());
            const tabelle::TBefunde danach = tabelle::Befunde(*wieder);
            EXPECT_TRUE(danach.Leer()) << danach.Zeilen.front();
            EXPECT_TRUE(RundreiseGleich(*wieder, "wieder.dat"));
        }
    }
    EXPECT_GT(ohneBefund, 0u);
    EXPECT_GT(mitBefund, 0u);
    EXPECT_GT(eingelesen, 0u);
}

} // namespace
