// Messages a user can read whatever the input: a value is quoted by at most 40 characters, a
// list shows its first 100 problems or findings and counts the rest.

#include "Arbeitszustand.h"
#include "Mappenhilfen.h"
#include "Tabellenhilfen.h"
#include "Testordner.h"

#include "Einlesen.h"
#include "Meldungstext.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string PersonenKopf = "Matrikelnummer;Name;Vorname;Strasse/Hausnr.;PLZ;Wohnort;"
                                 "Telefonnummer;E-Mail;Fachrichtung;Verwaltungssemester;"
                                 "Fachsemester\n";

std::vector<std::string> Zeilen(const std::string& text) {
    std::vector<std::string> zeilen;
    std::istringstream strom(text);
    for (std::string zeile; std::getline(strom, zeile);) {
        zeilen.push_back(zeile);
    }
    return zeilen;
}

std::string Mal(std::size_t n, const std::string& text) {
    std::string ergebnis;
    for (std::size_t i = 0; i < n; ++i) {
        ergebnis += text;
    }
    return ergebnis;
}

class Meldungen : public ArbeitszustandTest {
protected:
    TLauf Lauf(const std::vector<std::string>& argumente) const {
        return Aufrufen(ordner.pfad(), argumente);
    }
    TTestordner ordner;
};

} // namespace

TEST(Meldungstext, AnzeigeZeigtHoechstensVierzigZeichen) {
    struct Fall {
        std::string wert;
        std::string anzeige;
    };
    const Fall faelle[] = {
        {"", "''"},
        {"Müller", "'Müller'"},
        {"a\tb\r", "'a<U+0009>b<U+000D>'"},
        {"K\xC2\x81ln", "'K<U+0081>ln'"},
        {std::string(40, 'x'), "'" + std::string(40, 'x') + "'"},
        {std::string(41, 'x'), "'" + std::string(40, 'x') + "'… (41 Zeichen)"},
        {std::string(200000, 'N'), "'" + std::string(40, 'N') + "'… (200000 Zeichen)"},
        // Characters, not bytes: none is split, and the count is of characters.
        {Mal(39, "a") + Mal(30, "€"), "'" + Mal(39, "a") + "€'… (69 Zeichen)"},
        {Mal(45, "😀"), "'" + Mal(40, "😀") + "'… (45 Zeichen)"},
        // A control character is one character of the forty, shown by its number.
        {Mal(39, "a") + "\n" + Mal(9, "b"), "'" + Mal(39, "a") + "<U+000A>'… (49 Zeichen)"},
        // What is no UTF-8 is shown byte by byte, each one character, and never passed on.
        {"a\xFF"
         "b",
         "'a<0xFF>b'"},
        {"\xE2\x82", "'<0xE2><0x82>'"},
        {Mal(40, "a") + "\xE2\x82", "'" + Mal(40, "a") + "'… (42 Zeichen)"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.anzeige);
        EXPECT_EQ(tabelle::Anzeige(fall.wert), fall.anzeige);
    }
}

// One cell of 200,000 characters gives one short message, not the cell.
TEST_F(Meldungen, EinLangerWertGibtEineKurzeMeldung) {
    Schreiben(ordner.pfad("p.csv"), PersonenKopf + "1;" + std::string(200000, 'N') + "\n");
    const TLauf lang = Lauf({"import", "p.csv", "-o", "kurs.dat"});
    EXPECT_EQ(lang.rueckgabe, 1);
    EXPECT_LT(lang.fehler.size(), 300u) << lang.fehler.substr(0, 300);
    EXPECT_EQ(Zeilen(lang.fehler).size(), 2u);
    EXPECT_EQ(ordner.eintraege(), std::vector<std::string>{"p.csv"});

    Schreiben(ordner.pfad("p.csv"), PersonenKopf + "1;" + std::string(200, 'N') + "\n");
    const TLauf lauf = Lauf({"import", "p.csv", "-o", "kurs.dat"});
    EXPECT_EQ(lauf.rueckgabe, 1);
    EXPECT_EQ(lauf.fehler, "p.csv:2:2: Name: '" + std::string(40, 'N') +
                               "'… (200 Zeichen) hat 200 Zeichen, das Feld faßt 30\n"
                               "1 Problem; nichts geschrieben\n");
}

// A workbook of three rows with cells far beyond any field, in every place a reader quotes a
// cell or a name: stderr stays short.
TEST_F(Meldungen, EineMappeMitRiesigenZellenGibtKurzeMeldungen) {
    // Letters at random, so that the archive holds them at about their size (a run of one
    // letter would be refused as a zip bomb).
    std::mt19937 zufall(30);
    std::string riesig;
    for (int i = 0; i < 300000; ++i) {
        riesig.push_back(static_cast<char>('a' + zufall() % 26));
    }
    const std::vector<std::vector<std::string>> zeilen = {
        {"Matrikelnummer", "Name", "Vorname", "PLZ", "Telefonnummer", "Fachrichtung"},
        {riesig, riesig, riesig, riesig, riesig, riesig},
        {"#1", "Muster", riesig, riesig, riesig, riesig},
    };
    struct Fall {
        std::string name;
        std::string bytes;
    };
    const Fall faelle[] = {
        {"zellen.xlsx", XlsxBauen({{"Personen", XlsxZeilen(zeilen)}})},
        {"zellen.ods", OdsBauen({{"Personen", OdsZeilen(zeilen)}})},
        // A cell whose number is no number.
        {"zahl.xlsx",
         XlsxBauen({{"Personen", "<row r=\"1\"><c r=\"A1\"><v>" + riesig + "</v></c></row>"}})},
        {"zahl.ods", OdsBauen({{"Personen", "<table:table-row><table:table-cell "
                                            "office:value-type=\"float\" office:value=\"" +
                                                riesig + "\"/></table:table-row>"}})},
        // Sheets with long names, none of them "Personen".
        {"blaetter.xlsx", XlsxBauen({{riesig, ""}, {riesig + "y", ""}})},
        {"blaetter.ods", OdsBauen({{riesig, ""}, {riesig + "y", ""}})},
    };
    // A one-sheet workbook: its sheet holds the persons, whatever its name.
    const std::string kopf = XlsxZeilen({{"Matrikelnummer", "Name"}, {"#1", riesig}});
    Schreiben(ordner.pfad("blatt.xlsx"), XlsxBauen({{riesig, kopf}}));
    const TLauf blatt = Lauf({"import", "blatt.xlsx", "-o", "kurs.dat"});
    EXPECT_EQ(blatt.fehler, "blatt.xlsx:'" + riesig.substr(0, 40) +
                                "'… (300000 Zeichen)!B2: Name: '" + riesig.substr(0, 40) +
                                "'… (300000 Zeichen) hat 300000 Zeichen, das Feld faßt 30\n"
                                "1 Problem; nichts geschrieben\n");
    // Of many sheets, ten are named.
    std::vector<TXlsxBlatt> blaetter;
    for (int i = 0; i < 30; ++i) {
        blaetter.push_back({"B" + std::to_string(i), ""});
    }
    Schreiben(ordner.pfad("viele.xlsx"), XlsxBauen(blaetter));
    EXPECT_EQ(Lauf({"import", "viele.xlsx", "-o", "kurs.dat"}).fehler,
              "viele.xlsx: hat kein Blatt 'Personen' (ihre Blätter: 'B0', 'B1', 'B2', 'B3', 'B4', "
              "'B5', 'B6', 'B7', 'B8', 'B9' und 20 weitere)\n1 Problem; nichts geschrieben\n");
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Schreiben(ordner.pfad(fall.name), fall.bytes);
        const TLauf lauf = Lauf({"import", fall.name, "-o", "kurs.dat"});
        EXPECT_EQ(lauf.rueckgabe, 1);
        EXPECT_LT(lauf.fehler.size(), 2000u) << lauf.fehler.substr(0, 2000);
        EXPECT_FALSE(Vorhanden(ordner.pfad("kurs.dat")));
    }
}

// Many bad rows: the first 100 problems by place (the persons' first, each row's in the order
// of its columns), then how many more, then how many in all.
TEST_F(Meldungen, VieleProblemeZeigenDieErstenHundert) {
    // Each row: the Fachrichtung in column 1, the name missing in 2, no number in 3.
    std::string personen = "Fachrichtung;Name;Matrikelnummer\n";
    for (int i = 0; i < 40; ++i) {
        personen += "XY;;x" + std::to_string(i) + "\n";
    }
    std::string klausuren = "Matrikelnummer;Fach;Datum;Punkte\n";
    for (int i = 0; i < 10; ++i) {
        klausuren += "7;Mathe;01.01.2020;50\n";
    }
    Schreiben(ordner.pfad("p.csv"), personen);
    Schreiben(ordner.pfad("k.csv"), klausuren);
    const TLauf lauf = Lauf({"import", "p.csv", "k.csv", "-o", "kurs.dat"});
    EXPECT_EQ(lauf.rueckgabe, 1);
    const auto zeilen = Zeilen(lauf.fehler);
    ASSERT_EQ(zeilen.size(), 102u);
    const std::string fach =
        ": Fachrichtung: 'XY' ist keine Fachrichtung (EA, IA, PA, AI, DI, II, MI, PI, WI)";
    EXPECT_EQ(zeilen[0], "p.csv:2:1" + fach);
    EXPECT_EQ(zeilen[1], "p.csv:2:2: Name: fehlt; jede Person braucht einen Namen");
    EXPECT_EQ(zeilen[2], "p.csv:2:3: Matrikelnummer: 'x0' ist kein gültiger Integerwert");
    EXPECT_EQ(zeilen[98], "p.csv:34:3: Matrikelnummer: 'x32' ist kein gültiger Integerwert");
    EXPECT_EQ(zeilen[99], "p.csv:35:1" + fach);
    EXPECT_EQ(zeilen[100], "und 30 weitere Probleme");
    EXPECT_EQ(zeilen[101], "130 Probleme; nichts geschrieben");
    EXPECT_EQ(ordner.eintraege(), (std::vector<std::string>{"k.csv", "p.csv"}));

    // One more than shown: said in the singular.
    personen = PersonenKopf;
    for (int i = 0; i < 101; ++i) {
        personen += std::to_string(i) + ";\n";
    }
    Schreiben(ordner.pfad("p.csv"), personen);
    const TLauf eins = Lauf({"import", "p.csv", "-o", "kurs.dat"});
    const auto einsZeilen = Zeilen(eins.fehler);
    ASSERT_EQ(einsZeilen.size(), 102u);
    EXPECT_EQ(einsZeilen[100], "und 1 weiteres Problem");
    EXPECT_EQ(einsZeilen[101], "101 Probleme; nichts geschrieben");
}

// However many rows are bad, the import keeps no more than about the problems it shows.
TEST_F(Meldungen, DieListeBleibtKurzBeiHunderttausendSchlechtenZeilen) {
    std::string personen = PersonenKopf;
    for (int i = 0; i < 100000; ++i) {
        personen += "x;\n";
    }
    const tabelle::TEingabedatei p{"p.csv", personen};
    const auto einlesung = tabelle::Einlesen(p, nullptr, 2026);
    ASSERT_EQ(einlesung.Probleme.size(), tabelle::MeldungenHoechstens);
    EXPECT_EQ(einlesung.WeitereProbleme, 200000u - tabelle::MeldungenHoechstens);
    EXPECT_LE(einlesung.Probleme.capacity(), 3 * tabelle::MeldungenHoechstens);
    EXPECT_EQ(tabelle::ProblemText(einlesung.Probleme.back()),
              "p.csv:51:2: Name: fehlt; jede Person braucht einen Namen");

    // Likewise one row with values in 10,000 columns without a name; the name it lacks is in an
    // earlier column than all of them but reported after them.
    const tabelle::TEingabedatei breit{"p.csv",
                                       "Matrikelnummer;Name\n1;" + Mal(10000, ";x") + "\n"};
    const auto zeile = tabelle::Einlesen(breit, nullptr, 2026);
    ASSERT_EQ(zeile.Probleme.size(), tabelle::MeldungenHoechstens);
    EXPECT_EQ(zeile.WeitereProbleme, 10001u - tabelle::MeldungenHoechstens);
    EXPECT_LE(zeile.Probleme.capacity(), 3 * tabelle::MeldungenHoechstens);
    EXPECT_EQ(tabelle::ProblemText(zeile.Probleme[0]),
              "p.csv:2:2: Name: fehlt; jede Person braucht einen Namen");
    EXPECT_EQ(tabelle::ProblemText(zeile.Probleme[1]),
              "p.csv:2:3: 'x' steht in einer Spalte ohne Namen der Kopfzeile");
}

// `pruefen` likewise: the first 100 findings, then how many more.
TEST_F(Meldungen, PruefenZeigtDieErstenHundertBefunde) {
    std::vector<TTestperson> paar;
    for (std::int32_t i = 0; i < 150; ++i) {
        TPerson p = MitLeerenMasken(PersonMit(i, "Muster"));
        p.Fachrichtung = 9;
        paar.push_back({p, {}});
    }
    PaarSchreiben(ordner.pfad("kurs.dat"), paar);
    const TLauf lauf = Lauf({"pruefen", "kurs.dat"});
    EXPECT_EQ(lauf.rueckgabe, 1);
    const auto zeilen = Zeilen(lauf.aus);
    ASSERT_EQ(zeilen.size(), 102u);
    EXPECT_EQ(zeilen[99], "kurs.dat, Satz 100 (Matrikelnummer 99): die Fachrichtung 9 liegt über "
                          "8; das Fenster zeigt WI und speichert beim Ändern 8");
    EXPECT_EQ(zeilen[100], "und 50 weitere Befunde");
    EXPECT_EQ(zeilen[101], "150 Befunde");
}
