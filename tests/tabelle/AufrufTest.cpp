/*
 * Checks how tabelle::AufrufLesen turns a command line without the program name into a TAufruf or
 * into one error text. Lesen passes the words through unchanged. Fehler folds either result into
 * one string, so a case table can compare it with the expected text. One test reads the fields set
 * by accepted calls, and the other pins the exact message for each rejected call.
 */
#include "Aufruf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::variant<tabelle::TAufruf, std::string> Lesen(std::vector<std::string_view> argumente) {
    return tabelle::AufrufLesen(argumente);
}

std::string Fehler(std::vector<std::string_view> argumente) {
    const auto aufruf = Lesen(std::move(argumente));
    // "(angenommen)" stands for a wrongly accepted call, so EXPECT_EQ shows a readable mismatch
    // instead of std::get throwing bad_variant_access.
    return std::holds_alternative<std::string>(aufruf) ? std::get<std::string>(aufruf)
                                                       : "(angenommen)";
}

} // namespace

// std::get throws if a call here is rejected, and gtest reports that as a failure of this test.
TEST(Aufruf, Angenommen) {
    auto a = std::get<tabelle::TAufruf>(
        Lesen({"export", "kurs.dat", "-o", "k.CSV", "--trennzeichen", ",", "--ueberschreiben"}));
    EXPECT_EQ(a.Befehl, tabelle::TBefehl::Export);
    EXPECT_EQ(a.Dateien, std::vector<std::string>{"kurs.dat"});
    EXPECT_EQ(a.Ausgabe, "k.CSV");
    // The output "k.CSV" sets Csv, so the extension is expected to match regardless of case.
    EXPECT_TRUE(a.Csv);
    EXPECT_EQ(a.Trennzeichen, ',');
    EXPECT_TRUE(a.Ueberschreiben);

    // After "--" a word starting with '-' is taken as a file name, and .xlsx sets neither Csv nor
    // Ods.
    a = std::get<tabelle::TAufruf>(Lesen({"export", "-o", "k.xlsx", "--", "-kurs.dat"}));
    EXPECT_FALSE(a.Csv);
    EXPECT_FALSE(a.Ods);
    EXPECT_EQ(a.Dateien, std::vector<std::string>{"-kurs.dat"});

    a = std::get<tabelle::TAufruf>(Lesen({"export", "kurs.dat", "-o", "k.Ods"}));
    EXPECT_TRUE(a.Ods);
    EXPECT_FALSE(a.Csv);

    a = std::get<tabelle::TAufruf>(Lesen({"import", "kurs.xlsx", "-o", "kurs.dat"}));
    EXPECT_EQ(a.Dateien, std::vector<std::string>{"kurs.xlsx"});

    // Two files are accepted for import, kept in command-line order, and Ueberschreiben stays
    // false without its flag.
    a = std::get<tabelle::TAufruf>(Lesen({"import", "p.csv", "k.csv", "-o", "kurs.dat"}));
    EXPECT_EQ(a.Befehl, tabelle::TBefehl::Import);
    EXPECT_EQ(a.Dateien, (std::vector<std::string>{"p.csv", "k.csv"}));
    EXPECT_FALSE(a.Ueberschreiben);

    EXPECT_EQ(std::get<tabelle::TAufruf>(Lesen({"pruefen", "kurs.dat"})).Befehl,
              tabelle::TBefehl::Pruefen);
    // "--help" alone gives Hilfe, and "-h" does too after a command, even with other arguments
    // missing.
    EXPECT_EQ(std::get<tabelle::TAufruf>(Lesen({"--help"})).Befehl, tabelle::TBefehl::Hilfe);
    EXPECT_EQ(std::get<tabelle::TAufruf>(Lesen({"import", "-h"})).Befehl, tabelle::TBefehl::Hilfe);
}

TEST(Aufruf, Zurueckgewiesen) {
    struct Fall {
        std::vector<std::string_view> argumente;
        std::string fehler;
    };
    // Each case pins the full message, including counts such as "nicht 2 Dateien".
    // "--trennzeichen=|" shows that the "=" form is parsed, and its value is then checked against
    // ";" and ",". An uppercase ".ODS" next to a CSV still counts as a workbook.
    const Fall faelle[] = {
        {{}, "es fehlt der Befehl: export, import oder pruefen"},
        {{"exportieren"}, "unbekannter Befehl 'exportieren': export, import oder pruefen"},
        {{"export", "kurs.dat"},
         "export braucht -o mit dem Namen der Ausgabe (.xlsx, .ods oder .csv)"},
        {{"export", "kurs.dat", "-o", "k.xls"},
         "die Ausgabe 'k.xls' endet nicht auf .xlsx, .ods oder .csv"},
        {{"import", "kurs.xlsx", "k.csv", "-o", "kurs.dat"},
         "import nimmt eine Arbeitsmappe allein: ihre Blätter \"Personen\" und \"Klausuren\" "
         "sind beide Tabellen"},
        {{"import", "p.csv", "kurs.ODS", "-o", "kurs.dat"},
         "import nimmt eine Arbeitsmappe allein: ihre Blätter \"Personen\" und \"Klausuren\" "
         "sind beide Tabellen"},
        {{"export", "a.dat", "b.dat", "-o", "k.xlsx"},
         "export nimmt ein Paar (die .dat-Datei), nicht 2 Dateien"},
        {{"export", "a.dat", "-o", "k.xlsx", "--trennzeichen", ","},
         "--trennzeichen gilt nur für den Export als CSV"},
        {{"export", "a.dat", "-o", "k.csv", "--trennzeichen=|"},
         "--trennzeichen nimmt \";\" oder \",\", nicht '|'"},
        {{"export", "a.dat", "-o"}, "-o braucht einen Wert"},
        {{"export", "a.dat", "-o", "a.csv", "-o", "b.csv"}, "-o steht zweimal da"},
        {{"import", "-o", "kurs.dat"},
         "import nimmt eine Personen- und eine Klausurdatei oder nur die Personendatei, nicht 0 "
         "Dateien"},
        {{"import", "a.csv", "b.csv", "c.csv", "-o", "kurs.dat"},
         "import nimmt eine Personen- und eine Klausurdatei oder nur die Personendatei, nicht 3 "
         "Dateien"},
        {{"import", "p.csv"}, "import braucht -o mit dem Namen des Paares (.dat)"},
        {{"import", "p.csv", "-o", "k.dat", "--trennzeichen", ";"},
         "import findet das Trennzeichen selbst; --trennzeichen gilt nur für den Export"},
        {{"pruefen", "kurs.dat", "--ueberschreiben"},
         "pruefen schreibt nichts und nimmt keine Optionen"},
        {{"pruefen", "kurs.dat", "--schnell"}, "unbekannte Option '--schnell'"},
    };
    // Fehler returns the whole message, so this comparison also catches a wrong wording or a wrong
    // count.
    for (const Fall& fall : faelle) {
        EXPECT_EQ(Fehler(fall.argumente), fall.fehler);
    }
}
