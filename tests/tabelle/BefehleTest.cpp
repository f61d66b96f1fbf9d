// karteiwart-tabelle as a user runs it: its output, its exit codes and the files it leaves.

#include "Arbeitszustand.h"
#include "Tabellenhilfen.h"
#include "Testordner.h"

#include "Datentypen_Dateibild.h"
#include "UKlausur.h"
#include "kern/Kalender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The header line of the person CSV, with all eleven columns in the order the export writes them.
const std::string personenKopf = "Matrikelnummer;Name;Vorname;Strasse/Hausnr.;PLZ;Wohnort;"
                                 "Telefonnummer;E-Mail;Fachrichtung;Verwaltungssemester;"
                                 "Fachsemester\n";
// Anna's PLZ and phone keep their inner spaces, and Jörg leaves every optional field empty, so
// both are checked against the field masks.
const std::string personen = personenKopf +
                             "1001;Müller;Anna;Hauptstraße 1;D  -12345 ;Köln;+49 (221  ) 4711;"
                             "anna@uni.example;WI;3;2\n"
                             "1002;Groß;Jörg;;;;;;EA;0;0\n";
const std::string klausurenKopf = "Matrikelnummer;Name;Vorname;Fach;Datum;Punkte\n";
// The second exam leaves the name empty and uses the ISO date form, which import is expected to
// accept.
const std::string klausuren = klausurenKopf + "1001;Müller;Anna;Analysis;15.03.2023;88\n"
                                              "1002;;;Physik;2023-07-01;100\n";

// Dereferences the optional without a check, so callers pass only real calendar dates.
double Tag(int jahr, int monat, int tag) {
    return *plattform::KalenderdatumZuTagen({jahr, monat, tag});
}

TPerson Person(std::int32_t nummer, const char* name) {
    return MitLeerenMasken(PersonMit(nummer, name, ""));
}

// What the two base files give: Windows-1252 bytes.
std::vector<TTestperson> BasisPaar() {
    // BasisPaar builds the pair that importing personen and klausuren must produce byte for byte.
    TPerson anna = Person(1001, "M\xFCller");
    anna.Vorname.setzen("Anna");
    anna.StrasseHausnr.setzen("Hauptstra\xDF"
                              "e 1");
    anna.PLZ.setzen("D  -12345 ");
    anna.Wohnort.setzen("K\xF6ln");
    // The phone is expected to be stored padded with trailing spaces, while the CSV has none.
    anna.Telefonnummer.setzen("+49 (221  ) 4711              ");
    anna.EMail.setzen("anna@uni.example");
    anna.Verwaltungssemester = 3;
    anna.Fachsemester = 2;
    TPerson joerg = Person(1002, "Gro\xDF");
    joerg.Vorname.setzen("J\xF6rg");
    // "EA" maps to 0. The error list runs EA, IA, PA, AI, DI, II, MI, PI, WI, so PI becomes 7 and
    // WI becomes 8. Anna keeps the default, which the export shows as WI.
    joerg.Fachrichtung = 0;
    return {{anna, {KlausurMit("Analysis", Tag(2023, 3, 15), 88)}},
            {joerg, {KlausurMit("Physik", Tag(2023, 7, 1), 100)}}};
}

// A pair with what the window never writes: numbers beyond four digits and twice, a length
// byte above the capacity, an empty name, codes and counts above their fields, points above
// 100, a date that is no number, one with a time of day, one before 1900, records behind the
// last end record and bytes of no whole record.
struct TSeltsamesPaar {
    std::string personen;
    std::string klausuren;
};
// Builds a pair full of the anomalies listed above. a and c share number 1234, b has six digits,
// Fachrichtung 12 and Verwaltungssemester 25, and c has an empty name and Fachsemester 21. The
// dates are NaN, 1.5 and 1872, and 150 points is above 100.
TSeltsamesPaar SeltsamesPaar() {
    TPerson a = Person(1234, "M\xFCller");
    TPerson b = Person(123456, "Lang");
    b.Fachrichtung = 12;
    b.Verwaltungssemester = 25;
    TPerson c = Person(1234, "");
    c.Fachsemester = 21;
    std::vector<TTestperson> paar = {
        {a,
         {KlausurMit("Mathe", Tag(2023, 3, 15), 88),
          KlausurMit("Physik", std::numeric_limits<double>::quiet_NaN(), 150)}},
        {b, {KlausurMit("Chemie", 1.5, 3), KlausurMit("Alt", Tag(1872, 8, 13), 1)}},
        {c, {}},
    };
    TSeltsamesPaar bytes{PersonenBytes(paar), KlausurenBytes(paar)};
    bytes.personen[204 + 4] = 40; // b's name: the length byte above 30
    // "Lang" fills the 4 bytes after the length byte. Filling the next 26 bytes with 'x' makes 4 +
    // 26 = 30 characters, the capacity that export and pruefen read despite the length byte of 40.
    bytes.personen.replace(204 + 4 + 1 + 4, 26, std::string(26, 'x'));
    // An exam appended after the last person's records belongs to no person. Export writes it with
    // an empty number and name, and date 36526 shows as 01.01.2000.
    const auto waise = KlausurBild(KlausurMit("Waise", 36526, 5));
    bytes.klausuren.append(reinterpret_cast<const char*>(waise.data()), waise.size());
    // The zero bytes form one more whole record, so pruefen counts 2 records after the end record,
    // only 1 of them with a subject.
    bytes.klausuren.append(44, '\0');
    // Three bytes too few for a record give the finding "3 Bytes nach dem letzten ganzen Satz".
    bytes.klausuren.append("abc");
    return bytes;
}

// Each test gets its own TTestordner, and Lauf runs the program with that folder as base, so the
// plain relative names in the arguments resolve inside it.
class Befehle : public ::testing::Test {
protected:
    std::string Pfad(const std::string& name) const { return ordner.pfad(name); }
    TLauf Lauf(const std::vector<std::string>& argumente) const {
        return Aufrufen(ordner.pfad(), argumente);
    }
    // The exam file's name is derived from the person file's name by KlsDateiname, as the program
    // does for "kurs.dat" and "kurs.kls".
    void SeltsamesPaarSchreiben(const std::string& name) const {
        const auto bytes = SeltsamesPaar();
        Schreiben(Pfad(name), bytes.personen);
        Schreiben(Pfad(KlsDateiname(name)), bytes.klausuren);
    }

    TTestordner ordner;
};

} // namespace

// On success the program prints both written names, then the counts, and keeps stderr empty.
TEST_F(Befehle, ImportSchreibtDasPaarInDerReihenfolgeDerZeilen) {
    Schreiben(Pfad("p.csv"), personen);
    Schreiben(Pfad("k.csv"), klausuren);
    const TLauf lauf = Lauf({"import", "p.csv", "k.csv", "-o", "kurs.dat"});
    EXPECT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    EXPECT_EQ(lauf.aus, "kurs.dat\nkurs.kls\n2 Personen, 2 Klausuren\n");
    EXPECT_EQ(lauf.fehler, "");
    // The UTF-8 CSV must become exactly the Windows-1252 bytes of BasisPaar, including padding and
    // field codes.
    EXPECT_EQ(Lesen(Pfad("kurs.dat")), PersonenBytes(BasisPaar()));
    EXPECT_EQ(Lesen(Pfad("kurs.kls")), KlausurenBytes(BasisPaar()));

    // Without the exam file: persons without exams.
    const TLauf ohne = Lauf({"import", "p.csv", "-o", "nur.dat"});
    EXPECT_EQ(ohne.rueckgabe, 0) << ohne.fehler;
    auto ohneKlausuren = BasisPaar();
    for (auto& p : ohneKlausuren) {
        p.klausuren.clear();
    }
    EXPECT_EQ(Lesen(Pfad("nur.kls")), KlausurenBytes(ohneKlausuren));
}

TEST_F(Befehle, ImportVerweigertJedeVerletzteRegelUndSchreibtNichts) {
    struct Fall {
        bool klausurdatei; // the line goes to k.csv, else to p.csv
        std::string zeile;
        std::string meldung;
    };
    const Fall faelle[] = {
        {false, "10000;Neu", "p.csv:4:1: Matrikelnummer: '10000' liegt nicht zwischen 0 und 9999"},
        {false, "12a;Neu", "p.csv:4:1: Matrikelnummer: '12a' ist kein gültiger Integerwert"},
        {false, "1002;Neu", "p.csv:4:1: Matrikelnummer: '1002' steht schon in Zeile 3"},
        {false, "1003;", "p.csv:4:2: Name: fehlt; jede Person braucht einen Namen"},
        {false, "1003;" + std::string(31, 'N'),
         "p.csv:4:2: Name: '" + std::string(31, 'N') + "' hat 31 Zeichen, das Feld faßt 30"},
        {false, "1003;Neu;Łukasz",
         "p.csv:4:3: Vorname: 'Łukasz': 'Ł' (U+0141) gibt es in Windows-1252 nicht"},
        {false, "1003;Neu;;\"Weg\n2\"",
         "p.csv:4:4: Strasse/Hausnr.: 'Weg<U+000A>2': das Steuerzeichen U+000A nimmt das Feld "
         "nicht an"},
        {false, "1003;Neu;;;12345",
         "p.csv:4:5: PLZ: '12345': an Stelle 1 steht '1', dort nimmt das Feld einen Buchstaben "
         "oder nichts (Maske Lll-0000099)"},
        {false, "1003;Neu;;;D  -1234567",
         "p.csv:4:5: PLZ: 'D  -1234567': an Stelle 11 steht '7', das Feld speichert nur die "
         "ersten 10 Stellen (Maske Lll-0000099)"},
        {false, "1003;Neu;;;;;0221 4711",
         "p.csv:4:7: Telefonnummer: '0221 4711': an Stelle 1 steht '0', dort steht im Feld '+' "
         "(Maske +99 (99999) 99999999999999999999999)"},
        {false, "1003;Neu;;;;;;;XY",
         "p.csv:4:9: Fachrichtung: 'XY' ist keine Fachrichtung (EA, IA, PA, AI, DI, II, MI, PI, "
         "WI)"},
        {false, "1003;Neu;;;;;;;WI;21",
         "p.csv:4:10: Verwaltungssemester: '21' liegt nicht zwischen 0 und 20"},
        {false, "1003;Neu;;;;;;;WI;0;-1",
         "p.csv:4:11: Fachsemester: '-1' liegt nicht zwischen 0 und 20"},
        {false, "1003;Neu;;;;;;;WI;0;0;x",
         "p.csv:4:12: 'x' steht in einer Spalte ohne Namen der Kopfzeile"},
        {true, "1001;;;;15.03.2023;50", "k.csv:4:4: Fach: fehlt; jede Klausur braucht ein Fach"},
        {true, "1001;;;" + std::string(31, 'F') + ";15.03.2023;50",
         "k.csv:4:4: Fach: '" + std::string(31, 'F') + "' hat 31 Zeichen, das Feld faßt 30"},
        {true, "1001;;;Chemie;31.02.2023;50",
         "k.csv:4:5: Datum: '31.02.2023' ist kein gültiges Datum (gelesen werden dd.mm.yyyy, "
         "dd.mm.yy, yyyy-mm-dd und yyyy/mm/dd)"},
        {true, "1001;;;Chemie;15.03.2023;101",
         "k.csv:4:6: Punkte: '101' liegt nicht zwischen 0 und 100"},
        {true, "1001;;;Chemie;15.03.2023;", "k.csv:4:6: Punkte: fehlt"},
        {true, "4711;;;Chemie;15.03.2023;50",
         "k.csv:4:1: Matrikelnummer: '4711' ist keine Person der Personendatei"},
        {true, "1001;Maier;;Chemie;15.03.2023;50",
         "k.csv:4:2: Name: 'Maier' ist nicht der Name der Person in Zeile 2 der Personendatei, "
         "'Müller'"},
        {true, "1001;;;\"Chemie;15.03.2023;50",
         "k.csv:4:4: das Anführungszeichen am Anfang des Feldes wird nicht geschlossen"},
        // One Windows-1252 "ä" in a file of UTF-8: neither code reads the whole file.
        {false, "1003;K\xE4the",
         "p.csv:4:2: das Byte 0xE4 nach 'K' ist kein UTF-8, die Datei enthält aber UTF-8 "
         "(Zeile 2: 'ü'); gelesen wird eine Datei ganz in UTF-8 oder ganz in Windows-1252"},
    };
    // Both inputs are rewritten on each pass, so one case cannot leak into the next.
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.zeile);
        Schreiben(Pfad("p.csv"), personen + (fall.klausurdatei ? "" : fall.zeile + "\n"));
        Schreiben(Pfad("k.csv"), klausuren + (fall.klausurdatei ? fall.zeile + "\n" : ""));
        const TLauf lauf = Lauf({"import", "p.csv", "k.csv", "-o", "kurs.dat"});
        EXPECT_EQ(lauf.rueckgabe, 1);
        // A single fault yields its message plus the summary "1 Problem; nichts geschrieben".
        EXPECT_EQ(lauf.fehler, fall.meldung + "\n1 Problem; nichts geschrieben\n");
        EXPECT_EQ(lauf.aus, "");
        // Only the two inputs remain, so a refused import leaves no partial .dat or .kls behind.
        EXPECT_EQ(ordner.eintraege(), (std::vector<std::string>{"k.csv", "p.csv"}));
    }
}

TEST_F(Befehle, ImportVerweigertKopfzeilenUndLeereListen) {
    struct Fall {
        std::string personen;
        std::string meldungen;
        int rueckgabe;
    };
    // The last case has a valid header and no rows. It passes the CSV checks, but the save refuses
    // the empty list with the program's own message and without the summary line.
    const Fall faelle[] = {
        {"Matrikelnummer;Vorname\n1;Anna\n",
         "p.csv:1: die Spalte 'Name' fehlt\n1 Problem; nichts "
         "geschrieben\n",
         1},
        {"Matrikelnummer;Name;Telefon\n1;A;0221\n2;B;0222\n",
         "p.csv:1:3: unbekannte Spalte 'Telefon' (bekannt sind Matrikelnummer, Name, Vorname, "
         "Strasse/Hausnr., PLZ, Wohnort, Telefonnummer, E-Mail, Fachrichtung, "
         "Verwaltungssemester, Fachsemester)\n1 Problem; nichts geschrieben\n",
         1},
        {"Name;Matrikelnummer;Name\n",
         "p.csv:1:3: die Spalte 'Name' steht schon in Spalte 1\n1 "
         "Problem; nichts geschrieben\n",
         1},
        {"",
         "p.csv:1: die Datei ist leer; ihre erste Zeile muß die Spaltennamen tragen\n1 "
         "Problem; nichts geschrieben\n",
         1},
        // The program's own save refuses an empty list.
        {"Name;Matrikelnummer\r\n", "kurs.dat: Liste ist leer!\n", 1},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.personen);
        Schreiben(Pfad("p.csv"), fall.personen);
        const TLauf lauf = Lauf({"import", "p.csv", "-o", "kurs.dat"});
        EXPECT_EQ(lauf.rueckgabe, fall.rueckgabe);
        EXPECT_EQ(lauf.fehler, fall.meldungen);
        EXPECT_EQ(ordner.eintraege(), std::vector<std::string>{"p.csv"});
    }
}

// An existing pair is refused unless --ueberschreiben is given, and its bytes must stay unchanged.
TEST_F(Befehle, EinVorhandenesPaarBleibtOhneUeberschreiben) {
    PaarSchreiben(Pfad("kurs.dat"), BasisPaar());
    const std::string vorher = Lesen(Pfad("kurs.dat")) + Lesen(Pfad("kurs.kls"));
    Schreiben(Pfad("p.csv"), personenKopf + "7;Neu\n");
    const TLauf lauf = Lauf({"import", "p.csv", "-o", "kurs.dat"});
    EXPECT_EQ(lauf.rueckgabe, 1);
    EXPECT_EQ(lauf.fehler, "kurs.dat: gibt es schon; --ueberschreiben ersetzt es\n");
    EXPECT_EQ(Lesen(Pfad("kurs.dat")) + Lesen(Pfad("kurs.kls")), vorher);

    // The exam file alone is an existing pair's half just as well.
    ::unlink(Pfad("kurs.dat").c_str());
    const TLauf halb = Lauf({"import", "p.csv", "-o", "kurs.dat"});
    EXPECT_EQ(halb.rueckgabe, 1);
    EXPECT_EQ(halb.fehler, "kurs.kls: gibt es schon; --ueberschreiben ersetzt es\n");
    EXPECT_FALSE(Vorhanden(Pfad("kurs.dat")));

    PaarSchreiben(Pfad("kurs.dat"), BasisPaar());
    // With the flag, both files are replaced by the one new person without exams.
    const TLauf ersetzt = Lauf({"import", "p.csv", "-o", "kurs.dat", "--ueberschreiben"});
    EXPECT_EQ(ersetzt.rueckgabe, 0) << ersetzt.fehler;
    EXPECT_EQ(Lesen(Pfad("kurs.dat")), PersonenBytes({{Person(7, "Neu"), {}}}));
    EXPECT_EQ(Lesen(Pfad("kurs.kls")), std::string(44, '\0'));

    // An input is never an output, not even with --ueberschreiben.
    const TLauf selbst = Lauf({"import", "p.csv", "-o", "p.csv", "--ueberschreiben"});
    EXPECT_EQ(selbst.rueckgabe, 1);
    EXPECT_EQ(selbst.fehler, "p.csv: ist zugleich eine Eingabe und wird nicht ersetzt\n");
    EXPECT_EQ(Lesen(Pfad("p.csv")), personenKopf + "7;Neu\n");
}

// Windows-1252, "," as separator, every field quoted, CR LF and an empty last line, short
// years and ISO dates, columns in another order and some left out.
TEST_F(Befehle, ImportLiestWasTabellenprogrammeSpeichern) {
    // Comma separator, every field quoted, doubled quotes inside fields, CR LF line ends, a
    // trailing empty line and only five of the eleven columns. The separator and the encoding are
    // detected from the file itself.
    Schreiben(Pfad("p.csv"), "\"Name\",\"Matrikelnummer\",\"Vorname\",\"PLZ\",\"Fachrichtung\"\r\n"
                             "\"M\xFCller, Hans\",\"7\",\"J\xF6rg\",\"D  -12345\",\"PI\"\r\n"
                             "\"O'Neil \"\"Joe\"\"\",\"8\",\"\x80uro\",\"\",\"\"\r\n"
                             "\r\n");
    // "01.02.03" is expected as 1 Feb 2003, and "1.3.2004" shows that one-digit day and month are
    // read too.
    Schreiben(Pfad("k.csv"), "\"Fach\",\"Punkte\",\"Datum\",\"Matrikelnummer\"\r\n"
                             "\"Statistik\",\"0\",\"01.02.03\",\"8\"\r\n"
                             "\"Recht, \"\"alt\"\"\",\"55\",\"1999-12-31\",\"7\"\r\n"
                             "\"Statistik II\",\"100\",\"1.3.2004\",\"8\"\r\n"
                             "\r\n");
    const TLauf lauf = Lauf({"import", "p.csv", "k.csv", "-o", "kurs.dat"});
    ASSERT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    TPerson hans = Person(7, "M\xFCller, Hans");
    hans.Vorname.setzen("J\xF6rg");
    // "D  -12345" is nine characters, and the expected value gains a trailing space to fill the
    // PLZ field.
    hans.PLZ.setzen("D  -12345 ");
    hans.Fachrichtung = 7;
    TPerson joe = Person(8, "O'Neil \"Joe\"");
    joe.Vorname.setzen("\x80uro");
    // Exams are grouped under their person in person order and keep their CSV order within a
    // person. Row 3 goes to 7, while rows 2 and 4 go to 8.
    const std::vector<TTestperson> erwartet = {
        {hans, {KlausurMit("Recht, \"alt\"", Tag(1999, 12, 31), 55)}},
        {joe,
         {KlausurMit("Statistik", Tag(2003, 2, 1), 0),
          KlausurMit("Statistik II", Tag(2004, 3, 1), 100)}},
    };
    EXPECT_EQ(Lesen(Pfad("kurs.dat")), PersonenBytes(erwartet));
    EXPECT_EQ(Lesen(Pfad("kurs.kls")), KlausurenBytes(erwartet));
}

// pruefen writes findings to stdout and ends with exit code 1 and an empty stderr. The 1872 date
// is not reported. The expected text groups findings by person in file order, then lists what
// trails the exam file, then gives the count.
TEST_F(Befehle, PruefenNenntWasDasFensterSeltsamZeigt) {
    SeltsamesPaarSchreiben("kurs.dat");
    const TLauf lauf = Lauf({"pruefen", "kurs.dat"});
    EXPECT_EQ(lauf.rueckgabe, 1);
    EXPECT_EQ(lauf.fehler, "");
    EXPECT_EQ(
        lauf.aus,
        "kurs.kls, Satz 2 (Klausur 2 der Matrikelnummer 1234): das Datum 0x7FF8000000000000 ist "
        "keine Zahl; das Feld bleibt leer\n"
        "kurs.kls, Satz 2 (Klausur 2 der Matrikelnummer 1234): die Punkte 150 liegen über 100; "
        "\"Klausur ändern\" nimmt sie so nicht an\n"
        "kurs.dat, Satz 2 (Matrikelnummer 123456): die Matrikelnummer liegt außerhalb 0 bis 9999; "
        "das Feld zeigt vier Ziffern\n"
        "kurs.dat, Satz 2 (Matrikelnummer 123456): das Längenbyte von Name ist 40, das Feld faßt "
        "30; gelesen werden 30 Zeichen\n"
        "kurs.dat, Satz 2 (Matrikelnummer 123456): die Fachrichtung 12 liegt über 8; das Fenster "
        "zeigt WI und speichert beim Ändern 8\n"
        "kurs.dat, Satz 2 (Matrikelnummer 123456): das Verwaltungssemester 25 liegt über 20; das "
        "Fenster zeigt 20 und speichert beim Ändern 20\n"
        "kurs.kls, Satz 4 (Klausur 1 der Matrikelnummer 123456): Datum: '0x3FF8000000000000' ist "
        "kein gültiges Datum (gelesen werden dd.mm.yyyy, dd.mm.yy, yyyy-mm-dd und yyyy/mm/dd); der "
        "Import eines Exports weist das ab\n"
        "kurs.dat, Satz 3 (Matrikelnummer 1234): die Matrikelnummer steht schon in Satz 1\n"
        "kurs.dat, Satz 3 (Matrikelnummer 1234): der Name ist leer; das Fenster zeigt die Person "
        "mit leeren Feldern\n"
        "kurs.dat, Satz 3 (Matrikelnummer 1234): das Fachsemester 21 liegt über 20; das Fenster "
        "zeigt 20 und speichert beim Ändern 20\n"
        "kurs.kls: 2 Sätze nach dem Endesatz der letzten Person, davon 1 mit Fach; das Programm "
        "liest sie nicht und speichert sie nicht wieder\n"
        "kurs.kls: 3 Bytes nach dem letzten ganzen Satz; das Programm liest sie nicht\n"
        "12 Befunde\n");

    // A pair with nothing odd gives exit code 0 and a single line.
    PaarSchreiben(Pfad("gut.dat"), BasisPaar());
    const TLauf gut = Lauf({"pruefen", "gut.dat"});
    EXPECT_EQ(gut.rueckgabe, 0);
    EXPECT_EQ(gut.aus, "gut.dat: nichts Auffälliges\n");
}

// Three broken pairs are set up. kaputt.dat is too short and matches no record layout, ohne.kls is
// deleted, and kurz.kls is cut to its first 44 * 3 bytes. fehlt.dat exists in neither half.
TEST_F(Befehle, EinPaarDasNichtLaedtBekommtDieMeldungDesFensters) {
    Schreiben(Pfad("kaputt.dat"), std::string(205, 'x'));
    Schreiben(Pfad("kaputt.kls"), "");
    PaarSchreiben(Pfad("ohne.dat"), BasisPaar());
    ::unlink(Pfad("ohne.kls").c_str());
    PaarSchreiben(Pfad("kurz.dat"), BasisPaar());
    Schreiben(Pfad("kurz.kls"), Lesen(Pfad("kurz.kls")).substr(0, 44 * 3));
    struct Fall {
        std::string paar;
        std::string meldung;
    };
    const Fall faelle[] = {
        {"kaputt.dat", "kaputt.dat: Die Datei paßt nicht zum Dateiformat!\n"},
        // With the file concerned and the reason.
        {"ohne.dat", "ohne.dat: Öffnen der Datei ist nicht möglich! (ohne.kls: " +
                         std::string(std::strerror(ENOENT)) + ")\n"},
        {"kurz.dat",
         "kurz.dat: Öffnen der Datei ist nicht möglich! (kurz.kls: Dateiende mitten im Satz)\n"},
        {"fehlt.dat", "fehlt.dat: Öffnen der Datei ist nicht möglich! (fehlt.dat: " +
                          std::string(std::strerror(ENOENT)) + ")\n"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.paar);
        const auto vorher = ordner.eintraege();
        // pruefen and both export forms must all give exit code 2 with the same message as the
        // window.
        for (const std::vector<std::string>& argumente :
             {std::vector<std::string>{"pruefen", fall.paar},
              std::vector<std::string>{"export", fall.paar, "-o", "aus.xlsx"},
              std::vector<std::string>{"export", fall.paar, "-o", "aus.csv"}}) {
            const TLauf lauf = Lauf(argumente);
            EXPECT_EQ(lauf.rueckgabe, 2);
            EXPECT_EQ(lauf.fehler, fall.meldung);
            EXPECT_EQ(lauf.aus, "");
            // Comparing the folder before and after shows that a failed load creates no output
            // file.
            EXPECT_EQ(ordner.eintraege(), vorher);
        }
    }
}

// Every stored value as stored, also what the window never writes.
TEST_F(Befehle, ExportHaeltJedenGespeichertenWert) {
    // Export must keep every stored value, including values the window would refuse or never
    // write.
    SeltsamesPaarSchreiben("kurs.dat");
    const TLauf lauf = Lauf({"export", "kurs.dat", "-o", "tabelle.csv"});
    EXPECT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    // "-o tabelle.csv" produces two files, named by inserting "-personen" and "-klausuren" before
    // the extension.
    EXPECT_EQ(lauf.aus, "tabelle-personen.csv\ntabelle-klausuren.csv\n3 Personen, 5 Klausuren\n");
    // Each CSV starts with the UTF-8 byte order mark and uses CR LF line ends.
    const std::string bom = "\xEF\xBB\xBF";
    const std::string kopf = "Matrikelnummer;Name;Vorname;Strasse/Hausnr.;PLZ;Wohnort;"
                             "Telefonnummer;E-Mail;Fachrichtung;Verwaltungssemester;"
                             "Fachsemester\r\n";
    // Empty masked fields are exported with the literal characters of their masks, such as the '-'
    // in the PLZ and the '+' and parentheses in the phone.
    const std::string rest = ";;;   -      ;;+   (     )                   ;;";
    // b's name comes out as 30 characters, and Fachrichtung 12 has no code, so it stays a number.
    // a and c show the default as WI.
    EXPECT_EQ(Lesen(Pfad("tabelle-personen.csv")),
              bom + kopf + "1234;Müller" + rest + "WI;0;0\r\n" + "123456;Lang" +
                  std::string(26, 'x') + rest + "12;25;0\r\n" + "1234;" + rest + "WI;0;21\r\n");
    // The NaN and 1.5 dates are exported as the hex of their bits, the 1872 date as a normal date,
    // and the orphan with an empty number and name.
    EXPECT_EQ(Lesen(Pfad("tabelle-klausuren.csv")),
              bom +
                  "Matrikelnummer;Name;Vorname;Fach;Datum;Punkte\r\n"
                  "1234;Müller;;Mathe;15.03.2023;88\r\n"
                  "1234;Müller;;Physik;0x7FF8000000000000;150\r\n"
                  "123456;Lang" +
                  std::string(26, 'x') + ";;Chemie;0x3FF8000000000000;3\r\n" + "123456;Lang" +
                  std::string(26, 'x') + ";;Alt;13.08.1872;1\r\n" + ";;;Waise;01.01.2000;5\r\n");

    // With "," the same, separated by commas: no value here holds either separator.
    const TLauf komma = Lauf({"export", "kurs.dat", "-o", "komma.csv", "--trennzeichen", ","});
    EXPECT_EQ(komma.rueckgabe, 0) << komma.fehler;
    for (const char* teil : {"personen", "klausuren"}) {
        std::string erwartet = Lesen(Pfad(std::string("tabelle-") + teil + ".csv"));
        // The comma version is derived from the semicolon files. This is only valid because no
        // value here contains either character.
        std::replace(erwartet.begin(), erwartet.end(), ';', ',');
        EXPECT_EQ(Lesen(Pfad(std::string("komma-") + teil + ".csv")), erwartet);
    }
}

TEST_F(Befehle, ExportUeberschreibtNurMitErlaubnisUndNieDasPaar) {
    PaarSchreiben(Pfad("kurs.dat"), BasisPaar());
    Schreiben(Pfad("aus.xlsx"), "alt");
    TLauf lauf = Lauf({"export", "kurs.dat", "-o", "aus.xlsx"});
    EXPECT_EQ(lauf.rueckgabe, 1);
    EXPECT_EQ(lauf.fehler, "aus.xlsx: gibt es schon; --ueberschreiben ersetzt es\n");
    EXPECT_EQ(Lesen(Pfad("aus.xlsx")), "alt");
    lauf = Lauf({"export", "kurs.dat", "-o", "aus.xlsx", "--ueberschreiben"});
    EXPECT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    // An .xlsx output is a zip archive, so it starts with "PK".
    EXPECT_EQ(Lesen(Pfad("aus.xlsx")).substr(0, 2), "PK"); // a zip archive

    // A pair whose person file is named like the workbook is never replaced by it.
    PaarSchreiben(Pfad("paar.xlsx"), BasisPaar());
    const std::string vorher = Lesen(Pfad("paar.xlsx"));
    lauf = Lauf({"export", "paar.xlsx", "-o", "paar.xlsx", "--ueberschreiben"});
    EXPECT_EQ(lauf.rueckgabe, 1);
    EXPECT_EQ(lauf.fehler, "paar.xlsx: ist zugleich eine Eingabe und wird nicht ersetzt\n");
    EXPECT_EQ(Lesen(Pfad("paar.xlsx")), vorher);
}

TEST_F(Befehle, RundreiseDurchDasProgramm) {
    // A fixed seed keeps the 300 random persons the same on every run.
    std::mt19937 zufall(2024);
    const auto sammlung = ZufallsSammlung(zufall, 300);
    PaarSchreiben(Pfad("kurs.dat"), sammlung);
    TLauf lauf = Lauf({"export", "kurs.dat", "-o", "kurs.csv", "--trennzeichen", ","});
    ASSERT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    // The import is given no --trennzeichen and must find the comma itself.
    lauf = Lauf({"import", "kurs-personen.csv", "kurs-klausuren.csv", "-o", "wieder.dat"});
    ASSERT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    // A lossless round trip requires both halves to come back byte for byte.
    EXPECT_EQ(Lesen(Pfad("wieder.dat")), Lesen(Pfad("kurs.dat")));
    EXPECT_EQ(Lesen(Pfad("wieder.kls")), Lesen(Pfad("kurs.kls")));
}

TEST_F(Befehle, HilfeUndFalscherAufruf) {
    const TLauf hilfe = Lauf({"--help"});
    EXPECT_EQ(hilfe.rueckgabe, 0);
    EXPECT_EQ(hilfe.aus.substr(0, 8), "Aufruf:\n");
    // A wrong call prints the parser's message with the program name in front and a hint line
    // after it, exits with 1 and leaves the folder empty.
    const TLauf falsch = Lauf({"export", "kurs.dat"});
    EXPECT_EQ(falsch.rueckgabe, 1);
    EXPECT_EQ(falsch.fehler,
              "karteiwart-tabelle: export braucht -o mit dem Namen der Ausgabe "
              "(.xlsx, .ods oder .csv)\n\"karteiwart-tabelle --help\" zeigt den Aufruf.\n");
    EXPECT_EQ(ordner.eintraege(), std::vector<std::string>{});
}
