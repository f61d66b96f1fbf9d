/*
 * Drives CsvLesen with byte strings and compares what it detects and returns: the encoding, the
 * separator, the fields of each kept row and the source line that row starts on, or, for refused
 * input, the error's line, column and text. Gelesen unwraps the variant result and turns an
 * unexpected TCsvFehler into a non-fatal failure. Felder strips the line numbers so that whole
 * tables compare in one expectation. TCsvSchreiber is checked twice: once for its exact bytes, and
 * once by a seeded random round trip whose output must read back through CsvLesen to the same
 * fields and separator.
 */
#include "CsvLesen.h"
#include "CsvSchreiben.h"
#include "kern/Utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using tabelle::CsvLesen;
using tabelle::TCsvFehler;
using tabelle::TCsvTabelle;
using tabelle::TKodierung;

namespace {

using TFelder = std::vector<std::vector<std::string>>;

// Returns the table on success. On a TCsvFehler it records line:column: text as a non-fatal
// failure and returns an empty table, so the caller's expectations still run against no rows and
// std::get is never reached with the wrong alternative.
TCsvTabelle Gelesen(const std::string& bytes) {
    auto ergebnis = CsvLesen(bytes);
    if (const auto* fehler = std::get_if<TCsvFehler>(&ergebnis)) {
        ADD_FAILURE() << fehler->Zeile << ":" << fehler->Spalte << ": " << fehler->Text;
        return {};
    }
    return std::get<TCsvTabelle>(ergebnis);
}

// Copies only the field texts of each row and drops the line numbers, so a table compares with a
// TFelder literal in one EXPECT_EQ.
TFelder Felder(const TCsvTabelle& tabelle) {
    TFelder felder;
    for (const auto& zeile : tabelle.Zeilen) {
        felder.push_back(zeile.Felder);
    }
    return felder;
}

} // namespace

TEST(CsvLesen, WasExportUndTabellenprogrammeSchreiben) {
    struct Fall {
        const char* was;
        std::string bytes;
        TKodierung kodierung;
        char trennzeichen;
        TFelder felder;
        std::vector<std::size_t> zeilen;
    };
    // The separator is taken from the header row: two commas against one semicolon (here inside
    // quotes) give ','; one of each gives ';'; and a header with neither also gives ';', as in the
    // one-column case. Fields keep their outer spaces, a lone CR ends a line like LF or CR LF
    // does, and short rows stay short.
    const Fall faelle[] = {
        {"UTF-8 mit BOM, CR LF am Ende",
         "\xEF\xBB\xBF"
         "a;b\r\n1;M\xC3\xBCller\r\n",
         TKodierung::Utf8MitBom,
         ';',
         {{"a", "b"}, {"1", "Müller"}},
         {1, 2}},
        {"UTF-8 ohne BOM, ohne Umbruch am Ende",
         "a,b\n1,\xE2\x82\xAC",
         TKodierung::Utf8,
         ',',
         {{"a", "b"}, {"1", "€"}},
         {1, 2}},
        {"Windows-1252",
         "a;b\r\n\xE4;\x80\x9F\r\n",
         TKodierung::Windows1252,
         ';',
         {{"a", "b"}, {"ä", "€Ÿ"}},
         {1, 2}},
        {"Anführungszeichen, Trennzeichen und Umbrüche im Feld",
         "a;b\n\"x;y\";\"er sagte \"\"ja\"\"\"\n\"zwei\r\nZeilen\";\"\"\n3;4\n",
         TKodierung::Utf8,
         ';',
         {{"a", "b"}, {"x;y", "er sagte \"ja\""}, {"zwei\r\nZeilen", ""}, {"3", "4"}},
         {1, 2, 3, 5}},
        {"mehr Kommas als Semikolons in der Kopfzeile",
         "\"a;b\",c,d\n1,2,3\n",
         TKodierung::Utf8,
         ',',
         {{"a;b", "c", "d"}, {"1", "2", "3"}},
         {1, 2}},
        {"gleich viele: Semikolon",
         "a;b,c\n1;2,3\n",
         TKodierung::Utf8,
         ';',
         {{"a", "b,c"}, {"1", "2,3"}},
         {1, 2}},
        {"eine Spalte", "a\n1\n", TKodierung::Utf8, ';', {{"a"}, {"1"}}, {1, 2}},
        {"leere Zeilen und Zeilen nur aus Trennzeichen fallen weg",
         "\n\na;b\r\n;\r\n1;2\r\n\r\n;;;\r\n",
         TKodierung::Utf8,
         ';',
         {{"a", "b"}, {"1", "2"}},
         {3, 5}},
        {"CR allein als Zeilenende",
         "a;b\r1;2\r",
         TKodierung::Utf8,
         ';',
         {{"a", "b"}, {"1", "2"}},
         {1, 2}},
        {"leere Felder und fehlende am Zeilenende",
         "a;b;c\n;;x\n1\n",
         TKodierung::Utf8,
         ';',
         {{"a", "b", "c"}, {"", "", "x"}, {"1"}},
         {1, 2, 3}},
        {"Leerzeichen bleiben", " a ; b \n", TKodierung::Utf8, ';', {{" a ", " b "}}, {1}},
    };
    for (const Fall& fall : faelle) {
        // Puts the case's name into every failure message, since all cases share this loop body.
        SCOPED_TRACE(fall.was);
        const TCsvTabelle tabelle = Gelesen(fall.bytes);
        EXPECT_EQ(tabelle.Kodierung, fall.kodierung);
        EXPECT_EQ(tabelle.Trennzeichen, fall.trennzeichen);
        EXPECT_EQ(Felder(tabelle), fall.felder);
        // Collected here because Felder drops each row's line number.
        std::vector<std::size_t> zeilen;
        for (const auto& z : tabelle.Zeilen) {
            zeilen.push_back(z.Zeile);
        }
        EXPECT_EQ(zeilen, fall.zeilen);
    }
}

TEST(CsvLesen, FehlerMitZeileUndSpalte) {
    struct Fall {
        std::string bytes;
        std::size_t zeile;
        std::size_t spalte;
        std::string text;
    };
    // The character after a closing quote is quoted whole, whether the file is UTF-8 or
    // Windows-1252 (0xFC gives 'ü'). An invisible one is named by its code point, U+0085. For the
    // UTF-16 input no field is meant, so the column is 0.
    const Fall faelle[] = {
        {"a;b\n1;\"offen\n\n", 2, 2,
         "das Anführungszeichen am Anfang des Feldes wird nicht geschlossen"},
        {"a;b\n1;\"zu\"x\n", 2, 2,
         "nach dem schließenden Anführungszeichen steht 'x'; ein Anführungszeichen im Feld wird "
         "verdoppelt"},
        {"a;b\n\"zwei\nZeilen\" ;1\n", 3, 1,
         "nach dem schließenden Anführungszeichen steht ' '; ein Anführungszeichen im Feld wird "
         "verdoppelt"},
        {"a;b\n1;2\n3;x\"y\n", 3, 2,
         "Anführungszeichen in einem Feld, das nicht in Anführungszeichen steht"},
        // A character after the closing quote is named whole, in either code.
        {"a;b\n1;\"zu\"\xC3\xBC\n", 2, 2,
         "nach dem schließenden Anführungszeichen steht 'ü'; ein Anführungszeichen im Feld wird "
         "verdoppelt"},
        {"a;b\n1;\"zu\"\xFC\n", 2, 2,
         "nach dem schließenden Anführungszeichen steht 'ü'; ein Anführungszeichen im Feld wird "
         "verdoppelt"},
        {"a;b\n1;\"zu\"\xE2\x82\xAC\n", 2, 2,
         "nach dem schließenden Anführungszeichen steht '€'; ein Anführungszeichen im Feld wird "
         "verdoppelt"},
        {"a;b\n1;\"zu\"\xC2\x85\n", 2, 2,
         "nach dem schließenden Anführungszeichen steht U+0085; ein Anführungszeichen im Feld "
         "wird verdoppelt"},
        {"\xFF\xFE"
         "a\0;\0",
         1, 0, "die Datei ist in UTF-16 geschrieben; gelesen werden UTF-8 und Windows-1252"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.bytes);
        const auto ergebnis = CsvLesen(fall.bytes);
        ASSERT_TRUE(std::holds_alternative<TCsvFehler>(ergebnis));
        const auto& fehler = std::get<TCsvFehler>(ergebnis);
        EXPECT_EQ(fehler.Zeile, fall.zeile);
        EXPECT_EQ(fehler.Spalte, fall.spalte);
        EXPECT_EQ(fehler.Text, fall.text);
        // Each error text must be well-formed UTF-8: Utf8Fehlerstelle gives npos when it finds no
        // bad position. A byte taken from a Windows-1252 file therefore has to be converted before
        // it is quoted.
        EXPECT_EQ(plattform::Utf8Fehlerstelle(fehler.Text), std::string::npos);
    }
}

// A file is read in one code as a whole: UTF-8 when all of it is well-formed UTF-8,
// Windows-1252 when none of it is a UTF-8 sequence of more than one byte, and otherwise not at
// all, since either reading would turn some of its characters into others.
TEST(CsvLesen, KodierungOhneRaten) {
    struct Fall {
        const char* was;
        std::string bytes;
        TKodierung kodierung;   // when read
        TFelder felder;         // when read
        // The default has Zeile 0, which the loop treats as "expected to be read"; every refused
        // case gives a line of at least 1.
        TCsvFehler fehler = {}; // when refused (Zeile > 0)
    };
    // Two lines whose second holds two-byte UTF-8 'ü'. The mixed-file messages cite that line as
    // the file's evidence of UTF-8.
    const std::string utf8 = "Name;Vorname\nM\xC3\xBCller;J\xC3\xBCrgen\n";
    const std::string weiter = " (Zeile 2: 'ü'); gelesen wird eine Datei ganz in UTF-8 oder "
                               "ganz in Windows-1252";
    const Fall faelle[] = {
        {"UTF-8 mit BOM",
         "\xEF\xBB\xBF" + utf8,
         TKodierung::Utf8MitBom,
         {{"Name", "Vorname"}, {"Müller", "Jürgen"}}},
        {"UTF-8 ohne BOM", utf8, TKodierung::Utf8, {{"Name", "Vorname"}, {"Müller", "Jürgen"}}},
        {"nur ASCII", "a;b\n1;2\n", TKodierung::Utf8, {{"a", "b"}, {"1", "2"}}},
        {"Windows-1252: nur einzelne hohe Bytes",
         "Name;Vorname\nM\xFCller;J\xFCrgen\n",
         TKodierung::Windows1252,
         {{"Name", "Vorname"}, {"Müller", "Jürgen"}}},
        {"Windows-1252: hohe Bytes hintereinander, die kein UTF-8 bilden",
         "a\n\xE4\xF6\xFC\x80\n",
         TKodierung::Windows1252,
         {{"a"}, {"äöü€"}}},
        // Forms that a lax decoder takes for characters are no UTF-8: such a file is
        // Windows-1252, byte for byte.
        {"überlang", "a\n\xC0\xAF\n", TKodierung::Windows1252, {{"a"}, {"À¯"}}},
        {"überlang, drei Bytes", "a\n\xE0\x80\xAF\n", TKodierung::Windows1252, {{"a"}, {"à€¯"}}},
        {"Surrogat", "a\n\xED\xA0\x80\n", TKodierung::Windows1252, {{"a"}, {"í\u00A0€"}}},
        {"über U+10FFFF", "a\n\xF4\x90\x80\x80\n", TKodierung::Windows1252, {{"a"}, {"ô\u0090€€"}}},
        {"Windows-1252 in einer UTF-8-Datei",
         utf8 + "Schmidt;K\xE4the\n",
         TKodierung::Utf8,
         {},
         {3, 2, "das Byte 0xE4 nach 'K' ist kein UTF-8, die Datei enthält aber UTF-8" + weiter}},
        {"UTF-8 erst nach dem fremden Byte",
         "Name;Vorname\n\xE4;x\nM\xC3\xBCller;J\n",
         TKodierung::Utf8,
         {},
         {2, 1,
          "das Byte 0xE4 ist kein UTF-8, die Datei enthält aber UTF-8 (Zeile 3: 'ü'); "
          "gelesen wird eine Datei ganz in UTF-8 oder ganz in Windows-1252"}},
        {"in Anführungszeichen, nach einem Umbruch im Feld",
         utf8 + "\"a\nb\";\"x;\xC3\xBC\xDF\"\n",
         TKodierung::Utf8,
         {},
         {4, 2, "das Byte 0xDF nach 'x;ü' ist kein UTF-8, die Datei enthält aber UTF-8" + weiter}},
        {"überlang in einer UTF-8-Datei",
         utf8 + "a;\xC0\xAF\n",
         TKodierung::Utf8,
         {},
         {3, 2, "das Byte 0xC0 ist kein UTF-8, die Datei enthält aber UTF-8" + weiter}},
        {"Surrogat in einer UTF-8-Datei",
         utf8 + "a;b\xED\xA0\x80\n",
         TKodierung::Utf8,
         {},
         {3, 2, "das Byte 0xED nach 'b' ist kein UTF-8, die Datei enthält aber UTF-8" + weiter}},
        {"über U+10FFFF in einer UTF-8-Datei",
         utf8 + "\xF4\x90\x80\x80\n",
         TKodierung::Utf8,
         {},
         {3, 1, "das Byte 0xF4 ist kein UTF-8, die Datei enthält aber UTF-8" + weiter}},
        {"abgeschnitten am Ende einer UTF-8-Datei",
         utf8 + "x;\xC3",
         TKodierung::Utf8,
         {},
         {3, 2, "das Byte 0xC3 ist kein UTF-8, die Datei enthält aber UTF-8" + weiter}},
        {"Markierung für UTF-8, dann Windows-1252",
         "\xEF\xBB\xBF"
         "a;b\n1;2\n3;\xE4\n",
         TKodierung::Utf8,
         {},
         {3, 2,
          "das Byte 0xE4 ist kein UTF-8, die Datei beginnt aber mit der Markierung für "
          "UTF-8"}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        // Read up front only for the refused branch. Readable cases go through Gelesen, so an
        // unexpected refusal still reports its position.
        const auto ergebnis = CsvLesen(fall.bytes);
        if (fall.fehler.Zeile == 0) {
            const TCsvTabelle tabelle = Gelesen(fall.bytes);
            EXPECT_EQ(tabelle.Kodierung, fall.kodierung);
            EXPECT_EQ(Felder(tabelle), fall.felder);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<TCsvFehler>(ergebnis));
        const auto& fehler = std::get<TCsvFehler>(ergebnis);
        EXPECT_EQ(fehler.Zeile, fall.fehler.Zeile);
        EXPECT_EQ(fehler.Spalte, fall.fehler.Spalte);
        EXPECT_EQ(fehler.Text, fall.fehler.Text);
        EXPECT_EQ(plattform::Utf8Fehlerstelle(fehler.Text), std::string::npos);
    }
}

// The writer starts with a UTF-8 BOM, ends rows with CR LF and quotes a field only when it holds
// the separator, a quote, CR or LF. Quotes inside a field are doubled, so a lone '"' becomes four
// quote characters. With ';' as separator, a comma, an empty field and outer spaces are written as
// they stand.
TEST(CsvSchreiben, ZitiertNurWasEsMuss) {
    tabelle::TCsvSchreiber schreiber(';');
    for (const char* feld : {"a", "", "x;y", "\"", "a,b", "zwei\nZeilen", "cr\r", " rand "}) {
        schreiber.Feld(feld);
    }
    schreiber.Zeilenende();
    schreiber.Feld("1");
    schreiber.Zeilenende();
    EXPECT_EQ(schreiber.Inhalt(),
              "\xEF\xBB\xBF"
              "a;;\"x;y\";\"\"\"\";a,b;\"zwei\nZeilen\";\"cr\r\"; rand \r\n1\r\n");
}

// Whatever the fields hold, writing and reading gives them back, with either separator.
TEST(CsvSchreiben, ZufaelligeFelderKommenZurueck) {
    // A fixed seed, so any failing round repeats on the next run.
    std::mt19937 zufall(5);
    // The pieces include both separators, the quote, CR, LF and two multi-byte UTF-8 characters,
    // so random fields need quoting and also exercise encoding detection.
    const std::vector<std::string> zeichen = {"a",  "b",  " ",  ";",        ",",
                                              "\"", "\r", "\n", "\xC3\xA4", "\xE2\x82\xAC"};
    for (int runde = 0; runde < 200; ++runde) {
        // Even rounds write with ';' and odd rounds with ','; there are 100 of each.
        const char trennzeichen = runde % 2 == 0 ? ';' : ',';
        tabelle::TCsvSchreiber schreiber(trennzeichen);
        // A header as the export's: names without separators, which decide the separator.
        const std::size_t spalten = 2 + zufall() % 4;
        TFelder erwartet(1);
        for (std::size_t s = 0; s < spalten; ++s) {
            erwartet[0].push_back("Spalte" + std::to_string(s));
            schreiber.Feld(erwartet[0].back());
        }
        schreiber.Zeilenende();
        // The bound draws a fresh number at each check, so every round writes at least one data
        // row and a varying number more.
        for (std::size_t z = 0; z < 1 + zufall() % 6; ++z) {
            std::vector<std::string> zeile;
            for (std::size_t s = 0; s < spalten; ++s) {
                std::string feld = s == 0 ? "x" : ""; // a row of empty fields is left out
                // Appends zero to seven random pieces to each field.
                for (std::size_t i = zufall() % 8; i > 0; --i) {
                    feld += zeichen[zufall() % zeichen.size()];
                }
                zeile.push_back(feld);
                schreiber.Feld(feld);
            }
            schreiber.Zeilenende();
            erwartet.push_back(zeile);
        }
        const TCsvTabelle tabelle = Gelesen(schreiber.Inhalt());
        // The reader must find the separator from the header alone, since data fields may hold
        // either one.
        EXPECT_EQ(tabelle.Trennzeichen, trennzeichen);
        // Prints the written bytes on a mismatch so the failing round can be inspected.
        EXPECT_EQ(Felder(tabelle), erwartet) << schreiber.Inhalt();
    }
}
