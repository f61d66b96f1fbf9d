// Workbooks in and out: the export as .xlsx and .ods comes back byte for byte, a workbook's rows
// go through the same checks as CSV with the cell named, cells are read by their type as
// spreadsheet programs write them, and archives that are no readable workbook are refused.

#include "Arbeitszustand.h"
#include "Mappenhilfen.h"
#include "Tabellenhilfen.h"
#include "Testordner.h"

#include "Arbeitsmappe.h"
#include "Ausfuhr.h"
#include "Einlesen.h"
#include "Mappenimport.h"
#include "Paarlesen.h"
#include "UKlausur.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Handed to every import in place of the current year, so the results do not depend on when the
// test runs.
constexpr int AktuellesJahr = 2026;

using TZeilen = std::vector<std::vector<std::string>>;

// Columns in the export's order, A to K. The error cases below name cells by these letters: for
// example, PLZ is column E, Fachsemester is K, and L lies outside the header.
const std::vector<std::string> PersonenKopf = {
    "Matrikelnummer", "Name",   "Vorname",      "Strasse/Hausnr.",     "PLZ",         "Wohnort",
    "Telefonnummer",  "E-Mail", "Fachrichtung", "Verwaltungssemester", "Fachsemester"};
const std::vector<std::string> KlausurenKopf = {"Matrikelnummer", "Name",  "Vorname",
                                                "Fach",           "Datum", "Punkte"};

// Two persons and two exams, typed as a spreadsheet program types them.
const TZeilen BasisPersonen = {PersonenKopf,
                               {"#1001", "Müller", "Anna", "Hauptstraße 1", "D  -12345 ", "Köln",
                                "+49 (221  ) 4711", "anna@uni.example", "WI", "#3", "#2"},
                               {"#1002", "Groß", "Jörg", "", "", "", "", "", "EA", "#0", "#0"}};
// The CSV twins below give '#1001' as 1001 and '@2023-03-15' as 15.03.2023, so in these rows '#'
// marks a number cell and '@' a date cell for the sheet builders. With a header and two rows, a
// row that a test appends becomes sheet row 4.
const TZeilen BasisKlausuren = {KlausurenKopf,
                                {"#1001", "Müller", "Anna", "Analysis", "@2023-03-15", "#88"},
                                {"#1002", "", "", "Physik", "@2023-07-01", "#100"}};
// The same as CSV.
const std::string BasisPersonenCsv =
    "Matrikelnummer;Name;Vorname;Strasse/Hausnr.;PLZ;Wohnort;Telefonnummer;E-Mail;Fachrichtung;"
    "Verwaltungssemester;Fachsemester\n"
    "1001;Müller;Anna;Hauptstraße 1;D  -12345 ;Köln;+49 (221  ) 4711;anna@uni.example;WI;3;2\n"
    "1002;Groß;Jörg;;;;;;EA;0;0\n";
// The reference input for CsvPaar: a workbook built from the rows above must give the pair these
// texts give, byte for byte.
const std::string BasisKlausurenCsv = "Matrikelnummer;Name;Vorname;Fach;Datum;Punkte\n"
                                      "1001;Müller;Anna;Analysis;15.03.2023;88\n"
                                      "1002;;;Physik;01.07.2023;100\n";

enum class TFormat { Xlsx, Ods };
// The file extension for a format. MappeLesen names the input "kurs." plus this extension, and
// that name begins every problem text.
const char* Endung(TFormat f) {
    return f == TFormat::Xlsx ? "xlsx" : "ods";
}

// Builds one workbook with the sheets Personen and Klausuren, in that order, from the same rows in
// either format, so each case runs unchanged for .xlsx and .ods.
std::string MappeBauen(TFormat format, const TZeilen& personen, const TZeilen& klausuren) {
    if (format == TFormat::Xlsx) {
        return XlsxBauen(
            {{"Personen", XlsxZeilen(personen)}, {"Klausuren", XlsxZeilen(klausuren)}});
    }
    return OdsBauen({{"Personen", OdsZeilen(personen)}, {"Klausuren", OdsZeilen(klausuren)}});
}

tabelle::TEinlesung MappeLesen(TFormat format, const std::string& bytes) {
    return tabelle::MappeEinlesen({std::string("kurs.") + Endung(format), bytes}, AktuellesJahr);
}

// Full problem texts with file, sheet and cell, so that cases compare exact sentences.
std::vector<std::string> Texte(const tabelle::TEinlesung& e) {
    std::vector<std::string> texte;
    for (const auto& p : e.Probleme) {
        texte.push_back(tabelle::ProblemText(p));
    }
    return texte;
}

class Mappe : public ArbeitszustandTest {
protected:
    std::string Pfad(const std::string& name) const { return ordner.pfad(name); }

    // The pair the rows give, as bytes of both files; fails the test on any problem.
    std::string Paar(const tabelle::TEinlesung& e) {
        EXPECT_EQ(Texte(e), std::vector<std::string>{});
        const std::string ziel = Pfad("paar" + std::to_string(++nummer) + ".dat");
        EXPECT_TRUE(tabelle::PaarSpeichern(e, ziel));
        // The .kls written next to the .dat is joined after '|', so one comparison covers both
        // files.
        return Lesen(ziel) + "|" + Lesen(KlsDateiname(ziel));
    }

    // Gives the pair that the same rows produce through the CSV import, under the names p.csv and
    // k.csv. The workbook tests hold every workbook to this pair.
    std::string CsvPaar(const std::string& personen, const std::string& klausuren) {
        const tabelle::TEingabedatei p{"p.csv", personen};
        const tabelle::TEingabedatei k{"k.csv", klausuren};
        return Paar(tabelle::Einlesen(p, &k, AktuellesJahr));
    }

    TTestordner ordner;
    // Counts Paar's saves to build its file names.
    int nummer = 0;
};

} // namespace

// Runs ten seeds, each with 1 to 150 random persons. Each collection is written as the pair,
// exported as .xlsx and .ods and imported again, and the result must equal the source files byte
// for byte.
TEST_F(Mappe, ZufaelligeSammlungenKommenAusBeidenFormatenByteGleichZurueck) {
    for (std::uint32_t saat = 1; saat <= 10; ++saat) {
        SCOPED_TRACE("Saat " + std::to_string(saat));
        std::mt19937 zufall(saat);
        const auto sammlung = ZufallsSammlung(zufall, 1 + zufall() % 150);
        const std::string quelle = Pfad("quelle.dat");
        PaarSchreiben(quelle, sammlung);
        const auto paar = tabelle::PaarLesen(quelle);
        ASSERT_TRUE(paar.has_value());
        for (const TFormat format : {TFormat::Xlsx, TFormat::Ods}) {
            SCOPED_TRACE(Endung(format));
            const auto ausgabe = format == TFormat::Xlsx ? tabelle::XlsxAusfuhr(*paar, "k.xlsx")
                                                         : tabelle::OdsAusfuhr(*paar, "k.ods");
            EXPECT_EQ(Paar(MappeLesen(format, ausgabe.Inhalt)),
                      Lesen(quelle) + "|" + Lesen(KlsDateiname(quelle)));
        }
    }
    // The fixture's recorder must have collected no messages over all rounds.
    EXPECT_TRUE(rekorder.meldungen().empty());
}

// Numbers as number cells and dates as date cells read as their CSV texts do.
TEST_F(Mappe, TypisierteZellenGebenDasPaarDerCsvDateien) {
    // Computed once; both formats are held to it.
    const std::string csv = CsvPaar(BasisPersonenCsv, BasisKlausurenCsv);
    for (const TFormat format : {TFormat::Xlsx, TFormat::Ods}) {
        SCOPED_TRACE(Endung(format));
        EXPECT_EQ(Paar(MappeLesen(format, MappeBauen(format, BasisPersonen, BasisKlausuren))), csv);
    }
}

// Each case appends one row to copies of the base rows, so it lands in sheet row 4, and exactly
// one problem must come back as "kurs.<ext>:<sheet>!<cell>: <message>". Cells missing at a row's
// end count as empty: a row of only Matrikelnummer, Name and a bad Vorname fails on Vorname alone.
// A Klausuren row of five cells is refused as "Punkte: fehlt" at F4.
TEST_F(Mappe, JedeVerletzteRegelNenntBlattUndZelle) {
    struct Fall {
        bool klausur; // the row goes to "Klausuren", else to "Personen"
        std::vector<std::string> zeile;
        std::string zelle;
        std::string meldung;
    };
    // '#12.5' is a number cell and '12a' a text cell, and both fail as no integer. '#1002' repeats
    // the person in row 3. '#45000' in the date column has no date format, so it is read as its
    // number. The 'Maier' row points to row 2, where 1001 stands.
    const Fall faelle[] = {
        {false, {"#10000", "Neu"}, "A4", "Matrikelnummer: '10000' liegt nicht zwischen 0 und 9999"},
        {false, {"#12.5", "Neu"}, "A4", "Matrikelnummer: '12.5' ist kein gültiger Integerwert"},
        {false, {"12a", "Neu"}, "A4", "Matrikelnummer: '12a' ist kein gültiger Integerwert"},
        {false, {"#1002", "Neu"}, "A4", "Matrikelnummer: '1002' steht schon in Zeile 3"},
        {false, {"#1003", ""}, "B4", "Name: fehlt; jede Person braucht einen Namen"},
        {false,
         {"#1003", std::string(31, 'N')},
         "B4",
         "Name: '" + std::string(31, 'N') + "' hat 31 Zeichen, das Feld faßt 30"},
        {false,
         {"#1003", "Neu", "Łukasz"},
         "C4",
         "Vorname: 'Łukasz': 'Ł' (U+0141) gibt es in Windows-1252 nicht"},
        {false,
         {"#1003", "Neu", "", "Weg\n2"},
         "D4",
         "Strasse/Hausnr.: 'Weg<U+000A>2': das Steuerzeichen U+000A nimmt das Feld nicht an"},
        {false,
         {"#1003", "Neu", "", "", "#12345"},
         "E4",
         "PLZ: '12345': an Stelle 1 steht '1', dort nimmt das Feld einen Buchstaben oder nichts "
         "(Maske Lll-0000099)"},
        {false,
         {"#1003", "Neu", "", "", "", "", "0221 4711"},
         "G4",
         "Telefonnummer: '0221 4711': an Stelle 1 steht '0', dort steht im Feld '+' (Maske +99 "
         "(99999) 99999999999999999999999)"},
        {false,
         {"#1003", "Neu", "", "", "", "", "", "", "XY"},
         "I4",
         "Fachrichtung: 'XY' ist keine Fachrichtung (EA, IA, PA, AI, DI, II, MI, PI, WI)"},
        {false,
         {"#1003", "Neu", "", "", "", "", "", "", "WI", "#21"},
         "J4",
         "Verwaltungssemester: '21' liegt nicht zwischen 0 und 20"},
        {false,
         {"#1003", "Neu", "", "", "", "", "", "", "WI", "#0", "#-1"},
         "K4",
         "Fachsemester: '-1' liegt nicht zwischen 0 und 20"},
        {false,
         {"#1003", "Neu", "", "", "", "", "", "", "WI", "#0", "#0", "x"},
         "L4",
         "'x' steht in einer Spalte ohne Namen der Kopfzeile"},
        {true,
         {"#1001", "", "", "", "@2023-03-15", "#50"},
         "D4",
         "Fach: fehlt; jede Klausur braucht ein Fach"},
        {true,
         {"#1001", "", "", "Chemie", "31.02.2023", "#50"},
         "E4",
         "Datum: '31.02.2023' ist kein gültiges Datum (gelesen werden dd.mm.yyyy, dd.mm.yy, "
         "yyyy-mm-dd und yyyy/mm/dd)"},
        // A number in the date column that is no date cell: its number, which is no date.
        {true,
         {"#1001", "", "", "Chemie", "#45000", "#50"},
         "E4",
         "Datum: '45000' ist kein gültiges Datum (gelesen werden dd.mm.yyyy, dd.mm.yy, "
         "yyyy-mm-dd und yyyy/mm/dd)"},
        {true,
         {"#1001", "", "", "Chemie", "@2023-03-15", "#101"},
         "F4",
         "Punkte: '101' liegt nicht zwischen 0 und 100"},
        {true, {"#1001", "", "", "Chemie", "@2023-03-15"}, "F4", "Punkte: fehlt"},
        {true,
         {"#4711", "", "", "Chemie", "@2023-03-15", "#50"},
         "A4",
         "Matrikelnummer: '4711' ist keine Person der Personendatei"},
        {true,
         {"#1001", "Maier", "", "Chemie", "@2023-03-15", "#50"},
         "B4",
         "Name: 'Maier' ist nicht der Name der Person in Zeile 2 der Personendatei, 'Müller'"},
    };
    for (const TFormat format : {TFormat::Xlsx, TFormat::Ods}) {
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(Endung(format)) + " " + fall.meldung);
            TZeilen personen = BasisPersonen;
            TZeilen klausuren = BasisKlausuren;
            (fall.klausur ? klausuren : personen).push_back(fall.zeile);
            const std::string blatt = fall.klausur ? "Klausuren" : "Personen";
            EXPECT_EQ(Texte(MappeLesen(format, MappeBauen(format, personen, klausuren))),
                      std::vector<std::string>{std::string("kurs.") + Endung(format) + ":" + blatt +
                                               "!" + fall.zelle + ": " + fall.meldung});
        }
    }
}

// Checks the header and sheet rules, with each case built once per format. Columns may stand in
// any order and only some are required: a Personen header of just Name and Matrikelnummer passes.
// A duplicate 'Name' in column C names its first place, column 1, and an empty sheet is reported
// at its row 1. With two empty rows above the Klausuren header, the header is row 3 and its first
// data row is 4, which all three messages name.
TEST_F(Mappe, KopfzeileUndBlattwahl) {
    struct Fall {
        const char* was;
        std::vector<std::pair<std::string, TZeilen>> blaetter;
        std::vector<std::string> meldungen; // after "kurs.<endung>"
    };
    const Fall faelle[] = {
        {"eine Spalte fehlt",
         {{"Personen", {{"Matrikelnummer", "Vorname"}, {"#1", "Anna"}}}},
         {":Personen, Zeile 1: die Spalte 'Name' fehlt"}},
        {"eine Spalte doppelt",
         {{"Personen", {{"Name", "Matrikelnummer", "Name"}, {"A", "#1"}}}},
         {":Personen!C1: die Spalte 'Name' steht schon in Spalte 1"}},
        {"ein leeres Blatt",
         {{"Personen", {}}},
         {":Personen, Zeile 1: das Blatt ist leer; seine "
          "erste Zeile muß die Spaltennamen tragen"}},
        {"mehrere Blätter, keines heißt Personen",
         {{"Tabelle1", {{"Name"}}}, {"Tabelle2", {{"Name"}}}},
         {": hat kein Blatt 'Personen' (ihre Blätter: 'Tabelle1', 'Tabelle2')"}},
        // The header's row is the first with text, as in CSV.
        {"Klausuren mit Leerzeilen oben",
         {{"Personen", {{"Name", "Matrikelnummer"}, {"A", "#1"}}},
          {"Klausuren", {{}, {}, {"Matrikelnummer", "Fach", "Datum", "Punkte"}, {"#2", "F"}}}},
         {":Klausuren!A4: Matrikelnummer: '2' ist keine Person der Personendatei",
          ":Klausuren!C4: Datum: fehlt", ":Klausuren!D4: Punkte: fehlt"}},
    };
    for (const TFormat format : {TFormat::Xlsx, TFormat::Ods}) {
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(Endung(format)) + ": " + fall.was);
            // Both formats' sheets are built from each case; only the one for the current format
            // is read.
            std::vector<TXlsxBlatt> xlsx;
            std::vector<std::pair<std::string, std::string>> ods;
            for (const auto& [name, zeilen] : fall.blaetter) {
                xlsx.push_back({name, XlsxZeilen(zeilen)});
                ods.push_back({name, OdsZeilen(zeilen)});
            }
            std::vector<std::string> erwartet;
            for (const std::string& m : fall.meldungen) {
                erwartet.push_back(std::string("kurs.") + Endung(format) + m);
            }
            EXPECT_EQ(Texte(MappeLesen(format,
                                       format == TFormat::Xlsx ? XlsxBauen(xlsx) : OdsBauen(ods))),
                      erwartet);
        }
    }

    // One sheet, whatever its name, holds the persons; without "Klausuren" there are no exams,
    // and an empty "Klausuren" holds none either.
    const std::string ohne = CsvPaar(BasisPersonenCsv, "Matrikelnummer;Fach;Datum;Punkte\n");
    // A single sheet named Tabelle1 is taken as the persons' sheet. Having no Klausuren sheet
    // gives the same pair as a Klausuren CSV with only a header.
    EXPECT_EQ(Paar(MappeLesen(TFormat::Xlsx, XlsxBauen({{"Tabelle1", XlsxZeilen(BasisPersonen)}}))),
              ohne);
    EXPECT_EQ(Paar(MappeLesen(TFormat::Ods, OdsBauen({{"Tabelle1", OdsZeilen(BasisPersonen)}}))),
              ohne);
    // The persons are found by sheet name even though their sheet is third, beside a Notizen sheet
    // and a Klausuren sheet with empty content.
    EXPECT_EQ(Paar(MappeLesen(TFormat::Xlsx, XlsxBauen({{"Notizen", ""},
                                                        {"Klausuren", ""},
                                                        {"Personen", XlsxZeilen(BasisPersonen)}}))),
              ohne);
}

// What spreadsheet programs write and the export never does, each against the pair that the
// same values give through CSV.
TEST_F(Mappe, SeltsameXlsx) {
    // The header runs Matrikelnummer, Name, Fachsemester, Vorname. Its first two cells are shared
    // strings 0 and 1 and the rest are inline, so both kinds of string feed the header.
    const std::string person =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>Fachsemester</t></is></c>"
        "<c r=\"D1\" t=\"inlineStr\"><is><t>Vorname</t></is></c></row>";
    // Shared strings 0 to 3. By the CSV reference, entry 2 reads as 'Müller ' with its trailing
    // space, and entry 3 as the text '_x0041_'.
    const std::string texte =
        "<si><t>Matrikelnummer</t></si><si><t>Name</t></si>"
        // rich text: runs joined, the phonetic run left out
        "<si><r><rPr><b/></rPr><t>Mü</t></r><r><t xml:space=\"preserve\">ller </t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>ミュラー</t></rPh></si>"
        "<si><t>_x005F_x0041_</t></si>";
    const std::string klausurKopf =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>Fach</t>"
        "</is></c><c r=\"C1\" t=\"inlineStr\"><is><t>Datum</t></is></c><c r=\"D1\" "
        "t=\"inlineStr\"><is><t>Punkte</t></is></c></row>";
    // Builds a Klausuren row for person 7 with Fach "F<row>", Punkte 1, and the given serial in
    // column C, formatted with cell format stil.
    const auto klausur = [](int zeile, const std::string& datum, int stil) {
        const std::string r = std::to_string(zeile);
        return "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>7</v></c><c r=\"B" + r +
               "\" t=\"inlineStr\"><is><t>F" + r + "</t></is></c><c r=\"C" + r + "\" s=\"" +
               std::to_string(stil) + "\"><v>" + datum + "</v></c><c r=\"D" + r +
               "\"><v>1</v></c></row>";
    };
    // Cell formats: 0 General, 1 built-in date 14, 2 a custom date, 3 a custom number format,
    // 4 built-in 22 (date and time).
    const std::string zahlformate =
        "<numFmt numFmtId=\"164\" formatCode=\"[$-407]DD/MM/YYYY;@\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"&quot;Tag&quot; 0.00\"/>";
    // Indices 0 to 4, in the order the comment above lists them; each klausur row picks one
    // through stil.
    const std::string zellformate =
        "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
        "<xf numFmtId=\"165\"/><xf numFmtId=\"22\"/>";
    // Read as the CSV reference's rows. Row 2 gives 7, 'Müller ', 12 and an empty Vorname. Row 3,
    // whose cells carry no reference, gives 8, '_x0041_', an empty C3 and 'Bo'.
    const std::string personen =
        person +
        // cells missing in a row (no D2), a formula with its cached value, a rich-text string
        "<row r=\"2\"><c r=\"A2\"><f>3+4</f><v>7</v></c><c r=\"B2\" t=\"s\"><v>2</v></c>"
        "<c r=\"C2\" t=\"str\"><f>\"1\"&amp;\"2\"</f><v>12</v></c></row>"
        // without cell references: one after the other; a merged cell's covered part is empty
        "<row r=\"3\"><c><v>8</v></c><c t=\"s\"><v>3</v></c><c/><c t=\"inlineStr\"><is><t>Bo"
        "</t></is></c></row>";
    // C3 is the covered part of the merged range, so it reads empty.
    const std::string merged = "<mergeCells count=\"1\"><mergeCell ref=\"B3:C3\"/></mergeCells>";
    // 1 March 1968 in the 1904 system is 1462 days less.
    const std::string klausuren = klausurKopf + klausur(2, "25109", 1) + klausur(3, "25110", 2) +
                                  klausur(4, "25111", 4) + klausur(5, "59", 1) +
                                  klausur(6, "61", 1);
    // Serials 25109, 25110 and 25111 are consecutive days, 28 to 30.09.1968, whether the format is
    // a built-in date, a custom date or date-and-time. Serials 59 and 61 give 28.02.1900 and
    // 01.03.1900.
    const std::string csv = CsvPaar("Matrikelnummer;Name;Fachsemester;Vorname\n"
                                    "7;Müller ;12\n8;_x0041_;;Bo\n",
                                    "Matrikelnummer;Fach;Datum;Punkte\n"
                                    "7;F2;28.09.1968;1\n7;F3;29.09.1968;1\n7;F4;30.09.1968;1\n"
                                    "7;F5;28.02.1900;1\n7;F6;01.03.1900;1\n");
    EXPECT_EQ(Paar(MappeLesen(TFormat::Xlsx,
                              XlsxBauen({{"Personen", personen, merged}, {"Klausuren", klausuren}},
                                        texte, false, zahlformate, zellformate))),
              csv);

    // The 1904 date system.
    const std::string klausuren1904 =
        klausurKopf + klausur(2, "23647", 1) + klausur(3, "23648", 2) + klausur(4, "23649", 4);
    // The third XlsxBauen argument selects the 1904 system. Since 23647 + 1462 = 25109, the three
    // rows give the same days as before.
    EXPECT_EQ(Paar(MappeLesen(TFormat::Xlsx, XlsxBauen({{"Personen", personen, merged},
                                                        {"Klausuren", klausuren1904}},
                                                       texte, true, zahlformate, zellformate))),
              CsvPaar("Matrikelnummer;Name;Fachsemester;Vorname\n7;Müller ;12\n8;_x0041_;;Bo\n",
                      "Matrikelnummer;Fach;Datum;Punkte\n"
                      "7;F2;28.09.1968;1\n7;F3;29.09.1968;1\n7;F4;30.09.1968;1\n"));

    // What a date cell can hold that is no day: a time, the day that never was, day 0; a
    // number in a number format is no date.
    const std::string schlecht = klausurKopf + klausur(2, "25109.5", 1) + klausur(3, "60", 1) +
                                 klausur(4, "0", 4) + klausur(5, "25109", 3);
    // A date cell's value is named as the date it would show. 25109.5 is noon on 28.09.1968. 60,
    // which falls between serials 59 and 61 above, is 29.02.1900. 0 is the day 00.01.1900. 25109
    // under the custom number format with "Tag" is no date and is named as the number.
    EXPECT_EQ(Texte(MappeLesen(TFormat::Xlsx,
                               XlsxBauen({{"Personen", personen, merged}, {"Klausuren", schlecht}},
                                         texte, false, zahlformate, zellformate))),
              (std::vector<std::string>{
                  "kurs.xlsx:Klausuren!C2: Datum: '28.09.1968 12:00:00' ist kein gültiges Datum "
                  "(gelesen werden dd.mm.yyyy, dd.mm.yy, yyyy-mm-dd und yyyy/mm/dd)",
                  "kurs.xlsx:Klausuren!C3: Datum: '29.02.1900' ist kein gültiges Datum "
                  "(gelesen werden dd.mm.yyyy, dd.mm.yy, yyyy-mm-dd und yyyy/mm/dd)",
                  "kurs.xlsx:Klausuren!C4: Datum: '00.01.1900' ist kein gültiges Datum "
                  "(gelesen werden dd.mm.yyyy, dd.mm.yy, yyyy-mm-dd und yyyy/mm/dd)",
                  "kurs.xlsx:Klausuren!C5: Datum: '25109' ist kein gültiges Datum "
                  "(gelesen werden dd.mm.yyyy, dd.mm.yy, yyyy-mm-dd und yyyy/mm/dd)"}));
}

// A sheet whose every row is formatted to the last one, as spreadsheet programs save a sheet
// after a whole column was formatted: read row by row, nothing of it kept.
TEST_F(Mappe, EineMillionLeereFormatierteZeilen) {
    // Rows 4 up to BlattZeilenHoechstens each carry a formatted empty cell; the import must read
    // them one by one and keep none.
    std::string xlsx = XlsxZeilen(BasisPersonen);
    // About a million short rows are appended; reserving 60 MiB avoids regrowing the string while
    // appending.
    xlsx.reserve(60 << 20);
    for (std::size_t r = BasisPersonen.size() + 1; r <= tabelle::BlattZeilenHoechstens; ++r) {
        xlsx += "<row r=\"" + std::to_string(r) + "\" s=\"1\" customFormat=\"1\"><c r=\"A" +
                std::to_string(r) + "\" s=\"1\"/></row>";
    }
    // Three stored rows plus 1048573 repeats reach row 1048576, the last row named in the refusal
    // below, with all 16384 columns of each repeated row styled.
    const std::string ods =
        OdsZeilen(BasisPersonen) +
        "<table:table-row table:number-rows-repeated=\"1048573\"><table:table-cell "
        "table:style-name=\"ce1\" table:number-columns-repeated=\"16384\"/></table:table-row>";
    // Neither workbook has a Klausuren sheet, so the reference uses an exams file with only a
    // header.
    const std::string csv = CsvPaar(BasisPersonenCsv, "Matrikelnummer;Fach;Datum;Punkte\n");
    EXPECT_EQ(Paar(MappeLesen(TFormat::Xlsx, XlsxBauen({{"Personen", xlsx}}))), csv);
    // One stored row appended after the repeats puts a cell on row 1048577, and the whole file is
    // refused.
    EXPECT_EQ(Paar(MappeLesen(TFormat::Ods, OdsBauen({{"Personen", ods}}))), csv);

    // A cell below the last row of a sheet is refused, also when repeated rows lead there.
    EXPECT_EQ(
        Texte(MappeLesen(TFormat::Ods, OdsBauen({{"Personen", ods + OdsZeilen({{"#5", "Neu"}})}}))),
        std::vector<std::string>{
            "kurs.ods: läßt sich nicht lesen: im Blatt 'Personen' steht eine Zelle außerhalb "
            "der 1048576 Zeilen und 16384 Spalten eines Blattes"});
}

// Cells as a spreadsheet program stores them in content.xml, compared with the CSV pair of the
// same values.
TEST_F(Mappe, SeltsameOds) {
    const std::string kopf =
        OdsZeilen({{"Matrikelnummer", "Name", "Vorname", "Fachsemester", "Verwaltungssemester"}});
    const std::string personen =
        kopf +
        // white space as a paragraph holds it, text:s, spans, a note left out, two paragraphs
        "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"7\" "
        "calcext:value-type=\"float\"><text:p>7,00</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><office:annotation><text:p>Notiz"
        "</text:p></office:annotation><text:p>  Mü<text:span>ller</text:span>\n  "
        "<text:s text:c=\"2\"/>X</text:p></table:table-cell>"
        "<table:covered-table-cell/>"
        // one stored cell for two columns, a formula with its value
        "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"float\" "
        "office:value=\"3\" table:formula=\"of:=1+2\"><text:p>3</text:p></table:table-cell>"
        "</table:table-row>"
        "<table:table-row><table:table-cell office:value-type=\"percentage\" "
        "office:value=\"8\"><text:p>800 %</text:p></table:table-cell><table:table-cell "
        "office:value-type=\"string\"><text:p>A</text:p><text:p>B</text:p></table:table-cell>"
        "</table:table-row>";
    // Two rows stored once (an exam taken twice), a date with a time of day.
    const std::string klausuren =
        OdsZeilen({{"Matrikelnummer", "Fach", "Datum", "Punkte"}}) +
        "<table:table-row table:number-rows-repeated=\"2\">" +
        OdsZeilen({{"#7", "Physik", "@1968-09-28T00:00:00", "#50"}}).substr(17);
    // The second data row holds two paragraphs, 'A' and 'B', joined by a line feed, which Name
    // refuses at B3. No other problem is expected.
    EXPECT_EQ(Texte(MappeLesen(TFormat::Ods,
                               OdsBauen({{"Personen", personen}, {"Klausuren", klausuren}}))),
              std::vector<std::string>{
                  "kurs.ods:Personen!B3: Name: 'A<U+000A>B': das Steuerzeichen U+000A nimmt das "
                  "Feld nicht an"});
    // Keeps the header plus only the first data row: the text from the end of kopf up to the
    // percentage row.
    const std::string gut = kopf + personen.substr(kopf.size(), personen.find("<table:table-row>"
                                                                              "<table:table-cell "
                                                                              "office:value-type="
                                                                              "\"percentage\"") -
                                                                    kopf.size());
    // The Name paragraph gives 'Müller   X': the leading spaces drop, the line feed with the
    // spaces after it becomes one space, and text:s with c="2" adds two more. The repeated cell
    // fills both semester columns with 3, and the covered cell leaves Vorname empty. substr(17)
    // removes the 17-character opening row tag of OdsZeilen's output so that the repeating tag
    // stands in its place, which gives two identical exams.
    EXPECT_EQ(
        Paar(MappeLesen(TFormat::Ods, OdsBauen({{"Personen", gut}, {"Klausuren", klausuren}}))),
        CsvPaar("Matrikelnummer;Name;Vorname;Fachsemester;Verwaltungssemester\n"
                "7;Müller   X;;3;3\n",
                "Matrikelnummer;Fach;Datum;Punkte\n7;Physik;28.09.1968;50\n"
                "7;Physik;28.09.1968;50\n"));

    // The same exam at noon. Only midnight passes as a plain date, so this value is refused and
    // quoted as stored.
    const std::string mitZeit = OdsZeilen({{"Matrikelnummer", "Fach", "Datum", "Punkte"},
                                           {"#7", "Physik", "@1968-09-28T12:00:00", "#50"}});
    EXPECT_EQ(
        Texte(MappeLesen(TFormat::Ods, OdsBauen({{"Personen", gut}, {"Klausuren", mitZeit}}))),
        std::vector<std::string>{
            "kurs.ods:Klausuren!C2: Datum: '1968-09-28T12:00:00' ist kein gültiges Datum "
            "(gelesen werden dd.mm.yyyy, dd.mm.yy, yyyy-mm-dd und yyyy/mm/dd)"});
}

namespace {

// An archive with an encrypted part, as zip tools write one with a password.
std::string Verschluesselt(const std::string& name, const std::string& inhalt) {
    // Builds the archive in memory with libzip: zip_close writes it into the buffer source, which
    // is then opened and read out.
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t* puffer = zip_source_buffer_create(nullptr, 0, 0, &fehler);
    // Keeps the buffer alive past zip_close, which would otherwise free it along with the archive;
    // zip_source_free below releases it.
    zip_source_keep(puffer);
    zip_t* zip = zip_open_from_source(puffer, ZIP_TRUNCATE, &fehler);
    const zip_int64_t index =
        zip_file_add(zip, name.c_str(), zip_source_buffer(zip, inhalt.data(), inhalt.size(), 0), 0);
    // Sets AES-256 with a password on the single entry.
    zip_file_set_encryption(zip, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, "geheim");
    zip_close(zip);
    zip_stat_t st;
    zip_stat_init(&st);
    // Gets the size of what zip_close wrote into the buffer.
    zip_source_stat(puffer, &st);
    zip_source_open(puffer);
    std::string bytes(static_cast<std::size_t>(st.size), '\0');
    zip_source_read(puffer, bytes.data(), bytes.size());
    zip_source_close(puffer);
    zip_source_free(puffer);
    return bytes;
}

} // namespace

// What cannot be read as a workbook is refused as a whole, with a sentence that says what it is,
// exit code 1, nothing written.
TEST_F(Mappe, KaputteArchiveWerdenZurueckgewiesen) {
    const std::string gut = MappeBauen(TFormat::Xlsx, BasisPersonen, BasisKlausuren);
    // 10001 entries, one more than the 10000 the message names.
    TTeile viele;
    for (int i = 0; i <= 10000; ++i) {
        viele.push_back({"teil" + std::to_string(i), ""});
    }
    // A part whose DOCTYPE declares nested entities. It must be refused for the DOCTYPE itself.
    const std::string lachen = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"ha\">"
                               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><l>&b;</l>";
    std::string vieleTexte;
    // One more empty shared string than MappeTexteHoechstens allows.
    for (std::size_t i = 0; i <= tabelle::MappeTexteHoechstens; ++i) {
        vieleTexte += "<si/>";
    }
    struct Fall {
        const char* was;
        std::string name;
        std::string bytes;
        std::string satz; // the start of the sentence behind "name: "
    };
    // The first case pads the sheet with 64 MiB of spaces, and its message is compared only up to
    // "mehr als ", so the limit is not fixed here. The 600000 repeated rows stay within a sheet's
    // 1048576 rows, and the refusal counts repeated cells instead. The .xls case is a single
    // 512-byte block: an 8-byte signature followed by 504 zeros.
    const Fall faelle[] = {
        {"ZIP-Bombe", "kurs.xlsx",
         XlsxBauen({{"Personen", XlsxZeilen(BasisPersonen) + std::string(64 << 20, ' ')}}),
         "wird zurückgewiesen: der Teil xl/worksheets/sheet1.xml entpackt sich auf mehr als "},
        {"Wiederholungsbombe", "kurs.ods",
         OdsBauen({{"Personen", "<table:table-row table:number-rows-repeated=\"600000\">" +
                                    OdsZeilen({{"#1", "A"}}).substr(17)}}),
         "läßt sich nicht lesen: sie wiederholt gespeicherte Zellen mehr als 1048576mal"},
        {"zu viele gemeinsame Texte", "kurs.xlsx",
         XlsxBauen({{"Personen", XlsxZeilen(BasisPersonen)}}, vieleTexte, false, {},
                   "<xf numFmtId=\"0\"/>", false),
         "läßt sich nicht lesen: sie hat mehr als 4194304 gemeinsame Texte, mehr als eine Mappe "
         "des Imports haben kann"},
        {"zu viele Einträge", "kurs.ods", ZipBauen(viele, false),
         "hat mehr als 10000 Einträge, so viele hat keine Arbeitsmappe"},
        {"abgeschnitten", "kurs.xlsx", gut.substr(0, gut.size() / 2),
         "ist beschädigt oder unvollständig: das ZIP-Archiv läßt sich nicht öffnen"},
        {"verschlüsselt", "kurs.xlsx", Verschluesselt("xl/workbook.xml", "<workbook/>"),
         "ist verschlüsselt (mit Kennwort gespeichert); gelesen werden Arbeitsmappen ohne "
         "Kennwort"},
        {"verschlüsselt nach OpenDocument", "kurs.ods",
         ZipBauen({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                   {"META-INF/manifest.xml",
                    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:"
                    "manifest:1.0\"><manifest:file-entry manifest:full-path=\"content.xml\">"
                    "<manifest:encryption-data/></manifest:file-entry></manifest:manifest>"},
                   {"content.xml", "\x8f\x12"}}),
         "ist verschlüsselt (mit Kennwort gespeichert); gelesen werden Arbeitsmappen ohne "
         "Kennwort"},
        {".xls", "kurs.xlsx",
         std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'),
         "ist eine Arbeitsmappe im alten Binärformat (.xls) oder eine mit Kennwort "
         "verschlüsselte; gelesen werden .xlsx und .ods ohne Kennwort (in der "
         "Tabellenkalkulation so speichern)"},
        {"Text als .xlsx", "kurs.xlsx", "Matrikelnummer;Name\r\n1;Anna\r\n",
         "ist keine Arbeitsmappe: .xlsx und .ods sind ZIP-Archive, diese Datei nicht "
         "(CSV-Dateien werden unter dem Namen .csv gelesen)"},
        {".xlsx als .ods", "kurs.ods", gut,
         "läßt sich nicht lesen: ihr fehlt content.xml, sie ist keine .ods-Mappe (sondern wohl "
         "eine .xlsx-Mappe)"},
        {"Entitäten", "kurs.ods", ZipBauen({{"content.xml", lachen}}),
         "läßt sich nicht lesen: ein Teil enthält eine DOCTYPE-Deklaration, die keine "
         "Arbeitsmappe braucht"},
        {"kein XML", "kurs.ods", ZipBauen({{"content.xml", "<a><b></a>"}}),
         "läßt sich nicht lesen: der Teil content.xml ist kein gültiges XML (Zeile 1: mismatched "
         "tag)"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        const std::string& satz = fall.satz;
        // Each case runs the program on its own file in the test directory.
        Schreiben(Pfad(fall.name), fall.bytes);
        const TLauf lauf = Aufrufen(ordner.pfad(), {"import", fall.name, "-o", "kurs.dat"});
        EXPECT_EQ(lauf.rueckgabe, 1);
        // Only the start is compared, "name: " plus satz, since some sentences go on with details
        // the cases do not fix.
        EXPECT_EQ(lauf.fehler.substr(0, fall.name.size() + 2 + satz.size()),
                  fall.name + ": " + satz);
        // Every case counts as exactly one problem.
        EXPECT_TRUE(lauf.fehler.ends_with("\n1 Problem; nichts geschrieben\n")) << lauf.fehler;
        EXPECT_EQ(lauf.aus, "");
        // The directory holds only the input, so no kurs.dat or any other file was written.
        EXPECT_EQ(ordner.eintraege(), std::vector<std::string>{fall.name});
        // Removes the input so the next case's directory check sees only its own file.
        std::remove(Pfad(fall.name).c_str());
    }
}

// The .ods as the format asks: "mimetype" first, stored, without extra field, so that its
// text stands at byte 38; a manifest; typed cells with the dates' style, the header bold, the
// autofilter over each sheet, the header row frozen.
TEST_F(Mappe, OdsAusfuhrNachDemFormat) {
    // Person 1 has a Windows-1252 'ü' in Name and spaces before and inside Vorname, and person 2
    // has a Name of XML special characters. The exams give one date cell and two days before 1
    // March 1900.
    std::vector<TTestperson> sammlung(2);
    sammlung[0].person = PersonMit(1,
                                   "M\xFC"
                                   "ller",
                                   "  A  B");
    sammlung[0].klausuren = {KlausurMit("Neu", 25109, 7), KlausurMit("Alt", 1, 3),
                             KlausurMit("Jan", 20, 3)};
    sammlung[1].person = PersonMit(2, "<&>", "");
    const std::string quelle = Pfad("q.dat");
    PaarSchreiben(quelle, sammlung);
    const auto paar = tabelle::PaarLesen(quelle);
    ASSERT_TRUE(paar.has_value());
    const std::string ods = tabelle::OdsAusfuhr(*paar, "k.ods").Inhalt;
    // Checks the fixed ZIP local header. The compression method at offset 8 is 0, meaning stored.
    // Offsets 26 and 28 hold the name length 8 and an extra-field length of 0, so the 8-byte name
    // starts at 30 and the content at 38.
    EXPECT_EQ(ods.substr(8, 2), std::string("\0\0", 2));        // stored
    EXPECT_EQ(ods.substr(26, 4), std::string("\x08\0\0\0", 4)); // name of 8, no extra field
    EXPECT_EQ(ods.substr(30, 54), "mimetypeapplication/vnd.oasis.opendocument.spreadsheet");

    const std::string manifest = TeilLesen(ods, "META-INF/manifest.xml");
    const std::string inhalt = TeilLesen(ods, "content.xml");
    const std::string einstellungen = TeilLesen(ods, "settings.xml");
    EXPECT_NE(manifest.find("manifest:full-path=\"/\" manifest:version=\"1.3\" "
                            "manifest:media-type=\"application/vnd.oasis.opendocument."
                            "spreadsheet\""),
              std::string::npos);
    // KlausurMit's 25109, 1 and 20 appear as 28.09.1968, 31.12.1899 and 19.01.1900. The Personen
    // autofilter spans A1:K3, 11 columns over a header and two persons; the Klausuren one spans
    // A1:F4, 6 columns over a header and three exams. Two leading spaces become text:s with c="2",
    // and two inner spaces become one space plus text:s.
    for (const char* erwartet :
         {"<table:table-cell table:style-name=\"ce1\" office:value-type=\"string\"><text:p>"
          "Matrikelnummer</text:p>",
          "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:parent-style-name="
          "\"Default\"><style:text-properties fo:font-weight=\"bold\"",
          "<table:table-cell office:value-type=\"float\" office:value=\"1\"><text:p>1</text:p>",
          "<text:p>Müller</text:p>", "<text:p>&lt;&amp;&gt;</text:p>",
          "<text:p><text:s text:c=\"2\"/>A <text:s/>B</text:p>",
          "<table:table-cell table:style-name=\"ce2\" office:value-type=\"date\" "
          "office:date-value=\"1968-09-28\"><text:p>28.09.1968</text:p>",
          // before 1 March 1900: as text, since spreadsheet programs disagree on those days
          "<table:table-cell office:value-type=\"string\"><text:p>31.12.1899</text:p>",
          "<table:table-cell office:value-type=\"string\"><text:p>19.01.1900</text:p>",
          "table:target-range-address=\"Personen.A1:Personen.K3\" "
          "table:display-filter-buttons=\"true\"",
          "table:target-range-address=\"Klausuren.A1:Klausuren.F4\""}) {
        EXPECT_NE(inhalt.find(erwartet), std::string::npos) << erwartet;
    }
    // The frozen header row shows in settings.xml as split mode 2 with VerticalSplitPosition 1.
    EXPECT_NE(einstellungen.find("<config:config-item config:name=\"VerticalSplitMode\" "
                                 "config:type=\"short\">2</config:config-item><config:config-item "
                                 "config:name=\"HorizontalSplitPosition\" config:type=\"int\">0"
                                 "</config:config-item><config:config-item config:name="
                                 "\"VerticalSplitPosition\" config:type=\"int\">1<"),
              std::string::npos);

    // A control character that OpenDocument cannot hold is refused with its cell, not lost.
    sammlung[1].person.Vorname.setzen("a\x01");
    PaarSchreiben(quelle, sammlung);
    const auto seltsam = tabelle::PaarLesen(quelle);
    ASSERT_TRUE(seltsam.has_value());
    try {
        // The export must throw. Its message names Personen!C3, the Vorname of the second person
        // below the header.
        tabelle::OdsAusfuhr(*seltsam, "k.ods");
        ADD_FAILURE() << "kein Fehler";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "die Zelle Personen!C3 enthält das Steuerzeichen U+0001, das "
                               "OpenDocument nicht speichern kann; der Export als .xlsx oder CSV "
                               "hält es");
    }
}

// As a user runs it: out as .ods, back in, the same pair; a problem in a workbook names the
// sheet and cell and nothing is written.
TEST_F(Mappe, ProgrammHinausUndHerein) {
    Schreiben(Pfad("p.csv"), BasisPersonenCsv);
    Schreiben(Pfad("k.csv"), BasisKlausurenCsv);
    // Builds kurs.dat and kurs.kls from the base CSV files; both workbook round trips must give
    // this pair back.
    ASSERT_EQ(Aufrufen(ordner.pfad(), {"import", "p.csv", "k.csv", "-o", "kurs.dat"}).rueckgabe, 0);
    for (const char* endung : {"xlsx", "ods"}) {
        SCOPED_TRACE(endung);
        const std::string mappe = std::string("kurs.") + endung;
        const TLauf aus = Aufrufen(ordner.pfad(), {"export", "kurs.dat", "-o", mappe});
        EXPECT_EQ(aus.rueckgabe, 0) << aus.fehler;
        // Standard output names the written workbook and the counts.
        EXPECT_EQ(aus.aus, mappe + "\n2 Personen, 2 Klausuren\n");
        const TLauf herein =
            Aufrufen(ordner.pfad(), {"import", mappe, "-o", "wieder.dat", "--ueberschreiben"});
        EXPECT_EQ(herein.rueckgabe, 0) << herein.fehler;
        EXPECT_EQ(herein.aus, "wieder.dat\nwieder.kls\n2 Personen, 2 Klausuren\n");
        EXPECT_EQ(Lesen(Pfad("wieder.dat")), Lesen(Pfad("kurs.dat")));
        EXPECT_EQ(Lesen(Pfad("wieder.kls")), Lesen(Pfad("kurs.kls")));
    }
    // A workbook under a CSV name is not read as text.
    Schreiben(Pfad("kurs-personen.csv"), Lesen(Pfad("kurs.xlsx")));
    const TLauf csv = Aufrufen(ordner.pfad(), {"import", "kurs-personen.csv", "-o", "neu.dat"});
    EXPECT_EQ(csv.rueckgabe, 1);
    EXPECT_EQ(csv.fehler, "kurs-personen.csv:1: ist ein ZIP-Archiv, wohl eine Arbeitsmappe; unter "
                          "einem Namen auf .xlsx oder .ods wird sie als Arbeitsmappe gelesen\n"
                          "1 Problem; nichts geschrieben\n");

    TZeilen personen = BasisPersonen;
    // Row index 2 is the second person, 1002, and index 4 is PLZ, so the number lands in E3 and
    // breaks the PLZ mask at its first character.
    personen[2][4] = "#50667";
    Schreiben(Pfad("falsch.xlsx"), MappeBauen(TFormat::Xlsx, personen, BasisKlausuren));
    const TLauf lauf = Aufrufen(ordner.pfad(), {"import", "falsch.xlsx", "-o", "neu.dat"});
    EXPECT_EQ(lauf.rueckgabe, 1);
    EXPECT_EQ(lauf.fehler, "falsch.xlsx:Personen!E3: PLZ: '50667': an Stelle 1 steht '5', dort "
                           "nimmt das Feld einen Buchstaben oder nichts (Maske Lll-0000099)\n"
                           "1 Problem; nichts geschrieben\n");
    // The refused import left no target file behind.
    EXPECT_FALSE(Vorhanden(Pfad("neu.dat")));
}
