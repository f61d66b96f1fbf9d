// No cell of a CSV export makes a spreadsheet program compute: a text that could begin a
// formula is written with an apostrophe in front, and the import takes exactly that apostrophe
// off again.

#include "Tabellenhilfen.h"

#include "Arbeitszustand.h"
#include "Ausfuhr.h"
#include "CsvLesen.h"
#include "Einlesen.h"
#include "Formelschutz.h"
#include "Paarlesen.h"
#include "Spalten.h"
#include "Testordner.h"
#include "UKlausur.h"
#include "kern/Zeichensatz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int AktuellesJahr = 2026;

struct TFormelfall {
    std::string wert;        // as stored
    std::string geschrieben; // as the CSV export writes it
};

// Texts the window's fields take (no control characters), each with its cell in the export.
const std::vector<TFormelfall> fensterTexte = {
    {"=1+2", "'=1+2"},
    {"+1", "'+1"},
    {"-2+3", "'-2+3"},
    {"@SUM(A1)", "'@SUM(A1)"},
    {"=HYPERLINK(\"http://x.example\")", "'=HYPERLINK(\"http://x.example\")"},
    {"-", "'-"},
    // Apostrophes of the text's own: one more in front when a formula character follows them.
    {"'=1+2", "''=1+2"},
    {"''=1+2", "'''=1+2"},
    {"'-", "''-"},
    // Nothing to guard: written as it stands, and read back as it stands.
    {"'", "'"},
    {"''", "''"},
    {"'abc", "'abc"},
    {"a=b", "a=b"},
    {" =1", " =1"},
    {"M\xFCller", "Müller"},
};

class Formelschutz : public ArbeitszustandTest {
protected:
    TTestordner ordner;
};

} // namespace

TEST(FormelschutzRegel, ExportUndImportSindUmkehrungen) {
    std::vector<TFormelfall> faelle = {
        {"\t=1", "'\t=1"}, {"\r=1", "'\r=1"}, {"'\t", "''\t"}, {"", ""}, {"abc", "abc"}};
    for (const TFormelfall& fall : fensterTexte) {
        // The rule works on UTF-8; the table above holds Windows-1252 bytes.
        faelle.push_back({plattform::Windows1252NachUtf8(fall.wert), fall.geschrieben});
    }
    for (const TFormelfall& fall : faelle) {
        SCOPED_TRACE(fall.wert);
        EXPECT_EQ(tabelle::MitFormelschutz(fall.wert), fall.geschrieben);
        EXPECT_EQ(tabelle::OhneFormelschutz(fall.geschrieben), fall.wert);
    }
    // A user's own guard, typed into a CSV by hand, comes off as the export's would.
    EXPECT_EQ(tabelle::OhneFormelschutz("'=x"), "=x");
    EXPECT_EQ(tabelle::OhneFormelschutz("''@x"), "'@x");
}

// Every text field, through export and import with either separator: the cells are guarded,
// the telephone number (which begins with its mask's "+") is not, and the pair comes back byte
// for byte.
TEST_F(Formelschutz, JedesTextfeldKommtByteGleichZurueck) {
    const std::size_t n = fensterTexte.size();
    std::vector<TTestperson> sammlung;
    for (std::size_t i = 0; i < n; ++i) {
        TPerson p = PersonMit(static_cast<std::int32_t>(1000 + i), fensterTexte[i].wert,
                              fensterTexte[(i + 1) % n].wert);
        p.StrasseHausnr.setzen(fensterTexte[(i + 2) % n].wert);
        p.PLZ.setzen("D  -12345 ");
        p.Wohnort.setzen(fensterTexte[(i + 3) % n].wert);
        p.Telefonnummer.setzen("+49 (221  ) 4711              ");
        p.EMail.setzen(fensterTexte[(i + 4) % n].wert);
        sammlung.push_back({p, {KlausurMit(fensterTexte[i].wert, 45000, 7)}});
    }
    const std::string quelle = ordner.pfad("quelle.dat");
    PaarSchreiben(quelle, sammlung);
    const auto paar = tabelle::PaarLesen(quelle);
    ASSERT_TRUE(paar.has_value());

    for (const char trennzeichen : {';', ','}) {
        SCOPED_TRACE(std::string("Trennzeichen ") + trennzeichen);
        const auto csv = tabelle::CsvAusfuhr(*paar, ordner.pfad("f.csv"), trennzeichen);
        // The cells as the file holds them, read without the import's rules.
        const auto personen = std::get<tabelle::TCsvTabelle>(tabelle::CsvLesen(csv[0].Inhalt));
        const auto klausuren = std::get<tabelle::TCsvTabelle>(tabelle::CsvLesen(csv[1].Inhalt));
        ASSERT_EQ(personen.Zeilen.size(), n + 1);
        ASSERT_EQ(klausuren.Zeilen.size(), n + 1);
        for (std::size_t i = 0; i < n; ++i) {
            const auto& zelle = personen.Zeilen[i + 1].Felder;
            EXPECT_EQ(zelle[tabelle::PName], fensterTexte[i].geschrieben);
            EXPECT_EQ(zelle[tabelle::PVorname], fensterTexte[(i + 1) % n].geschrieben);
            EXPECT_EQ(zelle[tabelle::PStrasseHausnr], fensterTexte[(i + 2) % n].geschrieben);
            EXPECT_EQ(zelle[tabelle::PWohnort], fensterTexte[(i + 3) % n].geschrieben);
            EXPECT_EQ(zelle[tabelle::PEMail], fensterTexte[(i + 4) % n].geschrieben);
            EXPECT_EQ(zelle[tabelle::PTelefonnummer], "+49 (221  ) 4711              ");
            const auto& klausur = klausuren.Zeilen[i + 1].Felder;
            EXPECT_EQ(klausur[tabelle::KName], fensterTexte[i].geschrieben);
            EXPECT_EQ(klausur[tabelle::KFach], fensterTexte[i].geschrieben);
        }

        CsvGibtDasPaar(csv[0].Inhalt, csv[1].Inhalt, AktuellesJahr, ordner.pfad("ziel.dat"),
                       quelle);
    }
    EXPECT_TRUE(rekorder.meldungen().empty());
}

// What the window never writes is guarded as well, also in the masked fields, and the import
// names it without the guard when it refuses it.
TEST_F(Formelschutz, AuchWasDasFensterNieSchreibt) {
    TPerson p = PersonMit(1, "\t=1", "\r=2");
    p.PLZ.setzen("-1+2");
    p.Telefonnummer.setzen("=1+2");
    TPerson q = PersonMit(2, "+49 (221) 4711");
    q.Telefonnummer.setzen("+4"); // shorter than its field: not as the mask reads it
    const std::string quelle = ordner.pfad("quelle.dat");
    PaarSchreiben(quelle, {{p, {}}, {q, {}}});
    const auto paar = tabelle::PaarLesen(quelle);
    ASSERT_TRUE(paar.has_value());
    const auto csv = tabelle::CsvAusfuhr(*paar, ordner.pfad("f.csv"), ';');
    const std::string kopf = "\xEF\xBB\xBFMatrikelnummer;Name;Vorname;Strasse/Hausnr.;PLZ;"
                             "Wohnort;Telefonnummer;E-Mail;Fachrichtung;Verwaltungssemester;"
                             "Fachsemester\r\n";
    EXPECT_EQ(csv[0].Inhalt, kopf + "1;'\t=1;\"'\r=2\";;'-1+2;;'=1+2;;WI;0;0\r\n"
                                    "2;'+49 (221) 4711;Max;;;;'+4;;WI;0;0\r\n");

    const tabelle::TEingabedatei datei{"p.csv", csv[0].Inhalt};
    const auto einlesung = tabelle::Einlesen(datei, nullptr, AktuellesJahr);
    std::vector<std::string> meldungen;
    for (const auto& problem : einlesung.Probleme) {
        meldungen.push_back(tabelle::ProblemText(problem));
    }
    EXPECT_EQ(meldungen,
              (std::vector<std::string>{
                  "p.csv:2:2: Name: '<U+0009>=1': das Steuerzeichen U+0009 nimmt das Feld nicht an",
                  "p.csv:2:3: Vorname: '<U+000D>=2': das Steuerzeichen U+000D nimmt das Feld "
                  "nicht an",
                  "p.csv:2:5: PLZ: '-1+2': an Stelle 1 steht '-', dort nimmt das Feld einen "
                  "Buchstaben oder nichts (Maske Lll-0000099)",
                  "p.csv:2:7: Telefonnummer: '=1+2': an Stelle 1 steht '=', dort steht im Feld "
                  "'+' (Maske +99 (99999) 99999999999999999999999)",
              }));
}
