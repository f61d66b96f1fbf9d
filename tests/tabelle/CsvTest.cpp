#include "CsvLesen.h"
#include "CsvSchreiben.h"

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

TCsvTabelle Gelesen(const std::string& bytes) {
    auto ergebnis = CsvLesen(bytes);
    if (const auto* fehler = std::get_if<TCsvFehler>(&ergebnis)) {
        ADD_FAILURE() << fehler->Zeile << ":" << fehler->Spalte << ": " << fehler->Text;
        return {};
    }
    return std::get<TCsvTabelle>(ergebnis);
}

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
        SCOPED_TRACE(fall.was);
        const TCsvTabelle tabelle = Gelesen(fall.bytes);
        EXPECT_EQ(tabelle.Kodierung, fall.kodierung);
        EXPECT_EQ(tabelle.Trennzeichen, fall.trennzeichen);
        EXPECT_EQ(Felder(tabelle), fall.felder);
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
        {"\xEF\xBB\xBF"
         "a;b\n1;2\n3;\xE4\n",
         3, 0, "die Datei beginnt mit der Markierung für UTF-8, ist aber kein gültiges UTF-8"},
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
    }
}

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
    std::mt19937 zufall(5);
    const std::vector<std::string> zeichen = {"a",  "b",  " ",  ";",        ",",
                                              "\"", "\r", "\n", "\xC3\xA4", "\xE2\x82\xAC"};
    for (int runde = 0; runde < 200; ++runde) {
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
        for (std::size_t z = 0; z < 1 + zufall() % 6; ++z) {
            std::vector<std::string> zeile;
            for (std::size_t s = 0; s < spalten; ++s) {
                std::string feld = s == 0 ? "x" : ""; // a row of empty fields is left out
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
        EXPECT_EQ(tabelle.Trennzeichen, trennzeichen);
        EXPECT_EQ(Felder(tabelle), erwartet) << schreiber.Inhalt();
    }
}
