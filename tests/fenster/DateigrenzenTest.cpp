// Files with every field at its limit, written byte by byte, loaded through the window: each
// loads without a message, shows without a crash, browses, searches, sorts both ways and saves
// back the canonical bytes of what it loaded (length bytes clamped to the capacity, zero behind
// every text and in every filler), so nothing changes unseen. A commit on the untouched fields
// changes exactly what the fields' rules make of the values shown, and nothing else.

#include "Klausurseite.h"
#include "Rohsatz.h"

#include "Invarianten.h"
#include "Literal.h"
#include "PersonenSuche.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "gui/Windows1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <limits>

namespace {

constexpr std::int32_t kleinste = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t groesste = std::numeric_limits<std::int32_t>::max();
constexpr double unendlich = std::numeric_limits<double>::infinity();
const QString datumLeer = QStringLiteral("  .  .  ");

// `anzahl` characters counting up from `erstes`.
QByteArray Folge(char erstes, int anzahl) {
    QByteArray text;
    for (int i = 0; i < anzahl; ++i) {
        text.append(static_cast<char>(erstes + i));
    }
    return text;
}

// `anzahl` bytes counting up from `erstes`, wrapping after 0xFF.
QByteArray Bytefolge(int erstes, int anzahl) {
    QByteArray bytes;
    for (int i = 0; i < anzahl; ++i) {
        bytes.append(static_cast<char>((erstes + i) & 0xFF));
    }
    return bytes;
}

QString Latin(const QByteArray& text) {
    return QString::fromLatin1(text);
}

// One person with its exams, as the two files hold it.
struct TRohEintrag {
    TRohPerson person;
    std::vector<TRohKlausur> klausuren;
};

QByteArray Personendatei(const std::vector<TRohEintrag>& eintraege, bool kanonisch) {
    QByteArray bytes;
    for (const TRohEintrag& e : eintraege) {
        bytes += kanonisch ? e.person.kanonisch() : e.person.bytes();
    }
    return bytes;
}

QByteArray Klausurdatei(const std::vector<TRohEintrag>& eintraege, bool kanonisch) {
    QByteArray bytes;
    for (const TRohEintrag& e : eintraege) {
        for (const TRohKlausur& k : e.klausuren) {
            bytes += kanonisch ? k.kanonisch() : k.bytes();
        }
        bytes += kanonisch ? KanonischerEndesatz() : RohEndesatz();
    }
    return bytes;
}

// The telephone as its field makes it, and as the field shows it.
const QByteArray telefonWieDasFeld = "+49 (07111) 123456789012345678";
const QString telefonGezeigt = QString::fromLatin1(telefonWieDasFeld) + "     ";

// A person whose postcode and telephone are texts their fields make.
TRohPerson Grenzperson(std::int32_t nummer, const QByteArray& name) {
    return TRohPerson(nummer, name)
        .text(RohPLZ, "D  -12345 ")
        .text(RohTelefonnummer, telefonWieDasFeld);
}

} // namespace

class Dateigrenzentest : public Klausurseitentest {
protected:
    QString pfad(const QString& name) const { return ordner.filePath(name); }

    // Writes the pair "<name>.dat"/"<name>.kls", with `anhang` behind the last end record.
    void paarSchreiben(const QString& name, const std::vector<TRohEintrag>& eintraege,
                       const QByteArray& anhang = {}) {
        DateiSchreiben(pfad(name + ".dat"), Personendatei(eintraege, false));
        DateiSchreiben(pfad(name + ".kls"), Klausurdatei(eintraege, false) + anhang);
    }

    // "Laden" of "<name>.dat" through the menu and the dialog.
    void laden(const QString& name) {
        dialoge.antworten(pfad(name + ".dat"));
        ASSERT_TRUE(dateiMenue("MeILaden"));
    }

    // "Speichern" under "<name>.dat" through the menu and the dialog; the pair written.
    std::pair<QByteArray, QByteArray> speichern(const QString& name) {
        dialoge.antworten(pfad(name + ".dat"));
        EXPECT_TRUE(dateiMenue("MeISpeichern"));
        return {DateiLesen(pfad(name + ".dat")), DateiLesen(pfad(name + ".kls"))};
    }

    // "Klausur bearbeiten" and "Klausur ändern" without touching a field.
    void klausurUnberuehrtAendern() {
        ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
        ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
    }

    // The search window: types `nummer` and presses "&Suchen".
    void suchen(const QString& nummer) {
        ASSERT_TRUE(personMenue("MeISuchen"));
        ASSERT_TRUE(Suche->isVisible());
        eintippen(*Suche->MaEdMatrikelnummer, nummer);
        ASSERT_TRUE(klicken(*Suche->BuSuchen));
        EXPECT_FALSE(Suche->isVisible());
        EXPECT_TRUE(fenster().isEnabled());
    }

    QStringList klausurfelder() { return {fach().text(), datum().Text(), punkte().Text()}; }

    QTemporaryDir ordner;
};

// A telephone text from a file whose characters stand where the field's template has its
// literals (or that is empty) reads otherwise in the field. Committed untouched it stays as it
// was; typed over, or typed for a new person, the field's text is taken.
TEST_F(Dateigrenzentest, TelefonAusDerDateiBleibtNurUnberuehrt) {
    const QString ungeformt = "+71 (12345) 99" + QString(21, u' ');
    auto& telefonfeld = element<plattform::TMaskenFeld>("MaETelefonnummer");
    for (const QByteArray& telefon : {QByteArray("0711/123456-99"), QByteArray()}) {
        SCOPED_TRACE(telefon.toStdString());
        paarSchreiben("telefon", {{Grenzperson(1000, "Alt").text(RohTelefonnummer, telefon), {}}});
        laden("telefon");
        ASSERT_TRUE(personMenue("MeIBearbeiten"));
        eintippen(vorname(), "Anders");
        ASSERT_TRUE(klicken(knopf("BuPersonAendern")));
        EXPECT_EQ(AktuellePerson->Daten.Telefonnummer.str(), telefon.toStdString());
        EXPECT_EQ(AktuellePerson->Daten.Vorname.str(), "Anders");
        EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
    }
    EXPECT_EQ(telefonfeld.Text(), "+   (     ) " + QString(23, u' '));

    // typed over: the field's text
    paarSchreiben("telefon",
                  {{Grenzperson(1000, "Alt").text(RohTelefonnummer, "0711/123456-99"), {}}});
    laden("telefon");
    ASSERT_EQ(telefonfeld.Text(), ungeformt);
    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    eintippen(telefonfeld, "49");
    ASSERT_TRUE(klicken(knopf("BuPersonAendern")));
    EXPECT_EQ(AktuellePerson->Daten.Telefonnummer.str(), "+49 (     ) " + std::string(18, ' '));

    // a new person typed to read like the one shown before gets what was typed
    laden("telefon");
    ASSERT_TRUE(personMenue("MeIErfassen"));
    eintippen(matrikel(), "2000");
    eintippen(name(), "Neu");
    eintippen(telefonfeld, "711234599");
    ASSERT_EQ(telefonfeld.Text(), ungeformt);
    ASSERT_TRUE(klicken(knopf("BuPersonEinfuegen")));
    EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, 2000);
    EXPECT_EQ(AktuellePerson->Daten.Telefonnummer.str(), ungeformt.left(30).toStdString());
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
}

// One person per file, each field at or beyond its limit. What the fields show, what saving
// gives, and what "Person &ändern" on the untouched fields stores.
TEST_F(Dateigrenzentest, PersonsaetzeAnDenGrenzen) {
    const QByteArray dreissig = Folge('A', 30);
    const QByteArray ziffern = "012345678901234567890123456789";
    const QString telefonLeer = "+   (     ) " + QString(23, u' ');
    const QString nurGrenz[] = {"Grenz", "Vorname", "", "D  -12345  ", "", telefonGezeigt, ""};
    const auto mit = [&nurGrenz](const QString& nummer, const QString& fachrichtung = "8",
                                 const QString& verwaltung = "0", const QString& fach = "0") {
        QStringList felder = {nummer};
        for (const QString& f : nurGrenz) {
            felder << f;
        }
        return felder << fachrichtung << verwaltung << fach;
    };

    struct TFall {
        const char* was;
        TRohPerson satz;
        QStringList gezeigt; // as personfelder()
        // What the untouched commit reports (nothing is stored then), or how the record it
        // stores differs from the loaded one.
        std::string meldung;
        std::function<void(TRohPerson&)> aenderung;
    };
    const auto dasselbe = [](TRohPerson&) {};

    const TFall faelle[] = {
        {"Längenbytes eins über der Kapazität",
         TRohPerson(1234, {}, {})
             .text(RohName, dreissig, 31)
             .text(RohVorname, Folge('a', 30), 31)
             .text(RohStrasseHausnr, Folge('0', 30), 31)
             .text(RohPLZ, "D  -70174 X", 11)
             .text(RohWohnort, Folge('B', 30), 31)
             .text(RohTelefonnummer, telefonWieDasFeld, 31)
             .text(RohEMail, Folge('b', 30), 31),
         {"1234", Latin(dreissig), Latin(Folge('a', 30)), Latin(Folge('0', 30)), "D  -70174  ",
          Latin(Folge('B', 30)), telefonGezeigt, Latin(Folge('b', 30)), "8", "0", "0"},
         "",
         dasselbe},
        {"Längenbytes 128, 200 und 255",
         Grenzperson(1234, {})
             .text(RohName, dreissig, 200)
             .text(RohVorname, dreissig, 255)
             .text(RohStrasseHausnr, dreissig, 128)
             .text(RohPLZ, "D  -70174 ", 255)
             .text(RohWohnort, dreissig, 200)
             .text(RohTelefonnummer, telefonWieDasFeld, 255)
             .text(RohEMail, dreissig, 129),
         {"1234", Latin(dreissig), Latin(dreissig), Latin(dreissig), "D  -70174  ", Latin(dreissig),
          telefonGezeigt, Latin(dreissig), "8", "0", "0"},
         "",
         dasselbe},
        {"jedes Byte benutzt, Sonderzeichen von Windows-1252",
         Grenzperson(1234, "\x80\x8C\x82\x8A\x9A\x8E\x9E\x9F\x84\x85\x86\x87\x88\x89\x8B"
                           "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9B\x9C\xC4\xD6\xDC\xDF")
             .text(RohVorname, "\xE4\xF6\xFC\xA0\xAD\xFF" + Folge('c', 24))
             .text(RohEMail, Folge('!', 30)),
         {"1234", QStringLiteral("€Œ‚ŠšŽžŸ„…†‡ˆ‰‹‘’“”•–—˜™›œÄÖÜß"),
          QStringLiteral("äöü\u00A0\u00ADÿ") + Latin(Folge('c', 24)), "", "D  -12345  ", "",
          telefonGezeigt, Latin(Folge('!', 30)), "8", "0", "0"},
         "",
         dasselbe},
        // Texts the fields do not make: each field shows what its rules make of them. The
        // postcode is taken as its field shows it; the telephone untouched keeps its text.
        {"PLZ und Telefon, wie die Felder sie nicht machen",
         Grenzperson(1234, "Grenz").text(RohPLZ, "ABCDEFGHIJ").text(RohTelefonnummer, ziffern),
         {"1234", "Grenz", "Vorname", "", "ABC-       ", "",
          QStringLiteral("+12 (56789) 234567890123456789     "), "", "8", "0", "0"},
         "",
         [](TRohPerson& p) { p.text(RohPLZ, "ABC-      "); }},
        {"PLZ und Telefon leer",
         Grenzperson(1234, "Grenz").text(RohPLZ, {}).text(RohTelefonnummer, {}),
         {"1234", "Grenz", "Vorname", "", "   -       ", "", telefonLeer, "", "8", "0", "0"},
         "",
         [](TRohPerson& p) { p.text(RohPLZ, "   -      "); }},
        {"Telefon mit Zeichen an den Stellen der Literale",
         Grenzperson(1234, "Grenz").text(RohTelefonnummer, "0711/123456-99"),
         {"1234", "Grenz", "Vorname", "", "D  -12345  ", "", "+71 (12345) 99" + QString(21, u' '),
          "", "8", "0", "0"},
         "",
         dasselbe},
        {"leerer Name",
         Grenzperson(77, {}).byte(RohFachrichtung, 2),
         {"    ", "", "", "", "   -       ", "", telefonLeer, "", "8", "0", "0"},
         "Kein Datensatz zum Bearbeiten verfügbar!",
         dasselbe},
        {"Name aus Leerzeichen",
         Grenzperson(1234, "   "),
         {"1234", "   ", "Vorname", "", "D  -12345  ", "", telefonGezeigt, "", "8", "0", "0"},
         "",
         dasselbe},
        {"Fachrichtung 9, Semester 21 und 255",
         Grenzperson(1234, "Grenz")
             .byte(RohFachrichtung, 9)
             .byte(RohVerwaltungssemester, 21)
             .byte(RohFachsemester, 255),
         mit("1234", "8", "20", "20"), "",
         [](TRohPerson& p) {
             p.byte(RohFachrichtung, 8).byte(RohVerwaltungssemester, 20).byte(RohFachsemester, 20);
         }},
        {"Fachrichtung 255, Semester 20 und 9",
         Grenzperson(1234, "Grenz")
             .byte(RohFachrichtung, 255)
             .byte(RohVerwaltungssemester, 20)
             .byte(RohFachsemester, 9),
         mit("1234", "8", "20", "9"), "", [](TRohPerson& p) { p.byte(RohFachrichtung, 8); }},
        {"Fachrichtung 0", Grenzperson(1234, "Grenz").byte(RohFachrichtung, 0), mit("1234", "0"),
         "", dasselbe},
        {"Matrikelnummer INT32_MIN", Grenzperson(kleinste, "Grenz"), mit("-214"), "",
         [](TRohPerson& p) { p.nummer(-214); }},
        {"Matrikelnummer -1", Grenzperson(-1, "Grenz"), mit("-1  "),
         "'-1  ' ist kein gültiger Integerwert.", dasselbe},
        {"Matrikelnummer 0", Grenzperson(0, "Grenz"), mit("0   "),
         "'0   ' ist kein gültiger Integerwert.", dasselbe},
        {"Matrikelnummer 9999", Grenzperson(9999, "Grenz"), mit("9999"), "", dasselbe},
        {"Matrikelnummer 10000", Grenzperson(10000, "Grenz"), mit("1000"), "",
         [](TRohPerson& p) { p.nummer(1000); }},
        {"Matrikelnummer INT32_MAX", Grenzperson(groesste, "Grenz"), mit("2147"), "",
         [](TRohPerson& p) { p.nummer(2147); }},
    };

    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        rekorder.leeren();
        const std::vector<TRohEintrag> paar = {{fall.satz, {TRohKlausur("Fach", 36526, 50)}}};
        paarSchreiben("grenze", paar);
        laden("grenze");
        EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
        EXPECT_EQ(personfelder(), fall.gezeigt);
        EXPECT_EQ(fach().text(), "Fach");
        modusPruefen(TModus::Blaettern);
        EXPECT_TRUE(InvariantenHalten());

        const auto [personen, klausuren] = speichern("zurueck");
        EXPECT_EQ(Personfelder(personen), Personfelder(fall.satz.kanonisch()));
        EXPECT_EQ(klausuren, Klausurdatei(paar, true));

        ASSERT_TRUE(personMenue("MeIBearbeiten"));
        if (knopf("BuPersonAendern").isVisible()) {
            ASSERT_TRUE(klicken(knopf("BuPersonAendern")));
        }
        EXPECT_EQ(rekorder.meldungen(),
                  fall.meldung.empty() ? std::vector<std::string>{} : std::vector{fall.meldung});
        if (knopf("BuVerwerfen").isVisible()) {
            // the commit was refused: the mode stays until the input is discarded
            EXPECT_FALSE(fall.meldung.empty());
            modusPruefen(TModus::Bearbeiten);
            ASSERT_TRUE(klicken(knopf("BuVerwerfen")));
        }
        modusPruefen(TModus::Blaettern);
        EXPECT_EQ(personfelder(), fall.gezeigt);
        TRohPerson erwartet = fall.satz;
        fall.aenderung(erwartet);
        const auto [geaendert, klausurenDanach] = speichern("geaendert");
        EXPECT_EQ(Personfelder(geaendert), Personfelder(erwartet.kanonisch()));
        EXPECT_EQ(klausurenDanach, Klausurdatei(paar, true));
    }
}

// One exam per file, each field at or beyond its limit. What the exam fields show, what saving
// gives, and what "Klausur ändern" on the untouched fields does: dates keep every bit, whatever
// the date field could show of them.
TEST_F(Dateigrenzentest, KlausursaetzeAnDenGrenzen) {
    const QByteArray dreissig = Folge('a', 30);
    struct TFall {
        const char* was;
        TRohKlausur satz;
        QStringList gezeigt; // subject, date, points
        std::string meldung; // of the untouched commit, which then stores nothing
    };
    const auto tage = [](double wert) { return TRohKlausur("Fach", wert, 50); };
    const auto bits = [](std::uint64_t b) { return TRohKlausur("Fach", 0, 50).datumsbits(b); };
    const auto zeigt = [](const QString& d) { return QStringList{"Fach", d, " 50"}; };
    const TFall faelle[] = {
        {"NaN", tage(std::numeric_limits<double>::quiet_NaN()), zeigt(datumLeer), ""},
        {"NaN mit Nutzlast, signalisierend", bits(0x7FF0000000000001), zeigt(datumLeer), ""},
        {"negatives NaN", bits(0xFFF8000000000123), zeigt(datumLeer), ""},
        {"+unendlich", tage(unendlich), zeigt(datumLeer), ""},
        {"-unendlich", tage(-unendlich), zeigt(datumLeer), ""},
        {"1e300", tage(1e300), zeigt(datumLeer), ""},
        {"-1e300", tage(-1e300), zeigt(datumLeer), ""},
        {"Tag vor dem Jahr 1", tage(-693594), zeigt(datumLeer), ""},
        {"1. Januar 1", tage(-693593), zeigt("01.01.01"), ""},
        {"31. Dezember 9999", tage(2958465), zeigt("31.12.99"), ""},
        {"Tag nach dem Jahr 9999", tage(2958466), zeigt(datumLeer), ""},
        {"Mittag des 1. Januar 2000", tage(36526.5), zeigt("01.01.00"), ""},
        {"-0,5: Tag 0 auf der anderen Seite", tage(-0.5), zeigt("30.12.99"), ""},
        {"-1,5", tage(-1.5), zeigt("29.12.99"), ""},
        {"-0", tage(-0.0), zeigt("30.12.99"), ""},
        {"kleinste Subnormale", bits(1), zeigt("30.12.99"), ""},
        {"Punkte 100", TRohKlausur("Fach", 36526, 100), {"Fach", "01.01.00", "100"}, ""},
        {"Punkte 101",
         TRohKlausur("Fach", 36526, 101),
         {"Fach", "01.01.00", "101"},
         "Bitte die Eingabe überprüfen."},
        {"Punkte 255",
         TRohKlausur("Fach", 36526, 255),
         {"Fach", "01.01.00", "255"},
         "Bitte die Eingabe überprüfen."},
        {"Längenbyte 31",
         TRohKlausur(dreissig, 36526, 0).laengenbyte(31),
         {Latin(dreissig), "01.01.00", "  0"},
         ""},
        {"Längenbyte 255",
         TRohKlausur(dreissig, 36526, 0).laengenbyte(255),
         {Latin(dreissig), "01.01.00", "  0"},
         ""},
        {"Fach aus einem Leerzeichen", TRohKlausur(" ", 36526, 7), {" ", "01.01.00", "  7"}, ""},
    };

    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        rekorder.leeren();
        const std::vector<TRohEintrag> paar = {
            {TRohPerson(1234, "Grenz"), {TRohKlausur("Erste", 36526, 1), fall.satz}}};
        paarSchreiben("grenze", paar);
        laden("grenze");
        EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
        ASSERT_TRUE(klicken(knopf("BuKlausurVor")));
        EXPECT_EQ(klausurfelder(), fall.gezeigt);
        klausurModusPruefen(TModus::Blaettern);
        EXPECT_TRUE(InvariantenHalten());

        const auto [personen, klausuren] = speichern("zurueck");
        EXPECT_EQ(personen, paar[0].person.kanonisch());
        EXPECT_EQ(klausuren, Klausurdatei(paar, true));

        klausurUnberuehrtAendern();
        if (fall.meldung.empty()) {
            EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
            klausurModusPruefen(TModus::Blaettern);
        } else {
            EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{fall.meldung});
            klausurModusPruefen(TModus::Bearbeiten);
            ASSERT_TRUE(klicken(knopf("BuKlausurVerwerfen")));
        }
        EXPECT_EQ(klausurfelder(), fall.gezeigt);
        const auto [personenDanach, klausurenDanach] = speichern("geaendert");
        EXPECT_EQ(personenDanach, paar[0].person.kanonisch());
        EXPECT_EQ(klausurenDanach, Klausurdatei(paar, true));
        EXPECT_EQ(Datumsbits(klausurenDanach.mid(44)), Datumsbits(fall.satz.bytes()));
    }
}

// Every byte value in names and subjects: shown, taken back by an untouched commit, sorted by
// name, searched and saved, each byte stays what it was.
TEST_F(Dateigrenzentest, JederBytewertInNamenUndFaechern) {
    std::vector<TRohEintrag> eintraege;
    for (int k = 0; k < 9; ++k) {
        const QByteArray bytes = Bytefolge(30 * k, 30);
        QByteArray vorname = Bytefolge(255 - 30 * k - 29, 30);
        std::reverse(vorname.begin(), vorname.end());
        eintraege.push_back({Grenzperson(1001 + k, bytes).text(RohVorname, vorname),
                             {TRohKlausur(bytes, 36526 + k, static_cast<unsigned char>(k))}});
    }
    paarSchreiben("bytes", eintraege);
    laden("bytes");
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
    const std::vector<std::int32_t> nummern = {1001, 1002, 1003, 1004, 1005,
                                               1006, 1007, 1008, 1009};
    ASSERT_EQ(MatrikelnummernVomAnfang(), nummern);

    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        if (k > 0) {
            ASSERT_TRUE(klicken(knopf("Buvor")));
        }
        const QByteArray bytes = Bytefolge(30 * k, 30);
        // nothing of the 30 characters is lost on the way into the field and back
        EXPECT_EQ(name().text().size(), 30);
        EXPECT_EQ(plattform::NachWindows1252(name().text()), bytes.toStdString());
        EXPECT_EQ(plattform::NachWindows1252(fach().text()), bytes.toStdString());
        EXPECT_EQ(matrikel().Text(), QString::number(1001 + k));

        ASSERT_TRUE(personMenue("MeIBearbeiten"));
        ASSERT_TRUE(klicken(knopf("BuPersonAendern")));
        klausurUnberuehrtAendern();
        EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
    }
    EXPECT_EQ(name().text(), plattform::AusWindows1252(Bytefolge(240, 30).toStdString()));
    EXPECT_EQ(Personendatei(eintraege, true), speichern("unberuehrt").first);

    // a few characters as they must appear
    ASSERT_TRUE(klicken(knopf("Buzurueck")));
    ASSERT_TRUE(klicken(knopf("Buzurueck")));
    ASSERT_TRUE(klicken(knopf("Buzurueck")));
    ASSERT_TRUE(klicken(knopf("Buzurueck")));
    ASSERT_EQ(matrikel().Text(), "1005"); // bytes 120 to 149
    EXPECT_EQ(name().text().mid(0x80 - 120, 14), QStringLiteral("€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008D"));

    suchen("1003");
    EXPECT_EQ(plattform::NachWindows1252(name().text()), Bytefolge(60, 30).toStdString());

    optionKlicken(element<plattform::TRadioGruppe>("RaGSortierung"), 1);
    EXPECT_TRUE(InvariantenHalten());
    // sorted: the sort as first designed finds nothing left to do
    const std::vector<TPersonKnoten*> nachName = PersonenknotenVomAnfang();
    LiteralSortieren(SortierungName);
    EXPECT_EQ(PersonenknotenVomAnfang(), nachName);
    optionKlicken(element<plattform::TRadioGruppe>("RaGSortierung"), 0);
    ASSERT_EQ(MatrikelnummernVomAnfang(), nummern);

    const auto [personen, klausuren] = speichern("sortiert");
    EXPECT_EQ(personen, Personendatei(eintraege, true));
    EXPECT_EQ(klausuren, Klausurdatei(eintraege, true));
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
}

// A whole collection of oddities: numbers at the ends of their range and twice the same,
// a person without a name, persons without exams, dates outside the calendar, points above
// 100, length bytes above the capacity, and exam records behind the last end record. It loads,
// browses, searches, sorts both ways, and saves back as the canonical bytes of what it held.
TEST_F(Dateigrenzentest, SammlungAnDenGrenzen) {
    const QByteArray maxName = QByteArray("Max") + QByteArray(27, '\xEE');
    const QByteArray langesFach = QByteArray("Lang") + QByteArray(26, '\xEE');
    const std::vector<TRohEintrag> eintraege = {
        {Grenzperson(kleinste, "Min"),
         {TRohKlausur("NaN", std::numeric_limits<double>::quiet_NaN(), 50)}},
        {Grenzperson(-1, "Minus"), {}},
        {Grenzperson(0, {}), {TRohKlausur("Leer", 36526, 0)}},
        {Grenzperson(5, "Dup-A"),
         {TRohKlausur("A1", -693594, 100), TRohKlausur("A2", 2958466, 101)}},
        {Grenzperson(5, "Dup-B"), {TRohKlausur("B1", unendlich, 255)}},
        {Grenzperson(9999, "Max4")
             .byte(RohFachrichtung, 255)
             .byte(RohVerwaltungssemester, 255)
             .byte(RohFachsemester, 21),
         {TRohKlausur("M1", -unendlich, 1), TRohKlausur("M2", 1e300, 2),
          TRohKlausur("M3", -1e300, 3)}},
        {Grenzperson(10000, "Fuenf"), {}},
        {Grenzperson(groesste, "Max").text(RohName, "Max", 255),
         {TRohKlausur("Lang", 36526.5, 99).laengenbyte(200)}},
    };
    const QByteArray dahinter = TRohKlausur("Verwaist", 36526, 1).bytes() +
                                TRohKlausur("Auch", 1, 2).bytes() + RohEndesatz();
    paarSchreiben("sammlung", eintraege, dahinter);
    laden("sammlung");
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
    const std::vector<std::int32_t> nummern = {kleinste, -1, 0, 5, 5, 9999, 10000, groesste};
    ASSERT_EQ(MatrikelnummernVomAnfang(), nummern);
    EXPECT_EQ(PersonenknotenVomAnfang()[3]->Daten.Name.str(), "Dup-A");
    EXPECT_EQ(AnzahlNew - AnzahlDispose, 8);

    // What the window shows of each person and of each of its exams, from the head.
    struct TGezeigt {
        QString nummer;
        QString name;
        std::vector<QStringList> klausuren;
    };
    const TGezeigt gezeigt[] = {
        {"-214", "Min", {{"NaN", datumLeer, " 50"}}},
        {"-1  ", "Minus", {}},
        {"    ", "", {{"Leer", "01.01.00", "  0"}}},
        {"5   ", "Dup-A", {{"A1", datumLeer, "100"}, {"A2", datumLeer, "101"}}},
        {"5   ", "Dup-B", {{"B1", datumLeer, "255"}}},
        {"9999",
         "Max4",
         {{"M1", datumLeer, "  1"}, {"M2", datumLeer, "  2"}, {"M3", datumLeer, "  3"}}},
        {"1000", "Fuenf", {}},
        {"2147", Latin(maxName), {{Latin(langesFach), "01.01.00", " 99"}}},
    };
    const QStringList keineKlausur = {"", "  .  .  ", "   "};
    for (std::size_t i = 0; i < std::size(gezeigt); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            ASSERT_TRUE(klicken(knopf("Buvor")));
        }
        EXPECT_EQ(matrikel().Text(), gezeigt[i].nummer);
        EXPECT_EQ(name().text(), gezeigt[i].name);
        if (gezeigt[i].klausuren.empty()) {
            EXPECT_EQ(klausurfelder(), keineKlausur);
        }
        for (std::size_t k = 0; k < gezeigt[i].klausuren.size(); ++k) {
            if (k > 0) {
                ASSERT_TRUE(klicken(knopf("BuKlausurVor")));
            }
            EXPECT_EQ(klausurfelder(), gezeigt[i].klausuren[k]);
        }
        modusPruefen(TModus::Blaettern);
        EXPECT_TRUE(InvariantenHalten());
    }
    // Fachrichtung 255 and the semesters 255 and 21 of "Max4" show within the controls' limits
    ASSERT_TRUE(klicken(knopf("Buzurueck")));
    ASSERT_TRUE(klicken(knopf("Buzurueck")));
    EXPECT_EQ(personfelder().mid(8), (QStringList{"8", "20", "20"}));
    while (knopf("Buzurueck").isEnabled()) {
        ASSERT_TRUE(klicken(knopf("Buzurueck")));
    }
    EXPECT_EQ(name().text(), "Min");

    // Searching: of two persons with one number the one nearer the head; the person without a
    // name is found and shown as blank fields, which no further search accepts.
    suchen("0005");
    EXPECT_EQ(name().text(), "Dup-A");
    EXPECT_EQ(fach().text(), "A1");
    suchen("9999");
    EXPECT_EQ(name().text(), "Max4");
    suchen("0000");
    EXPECT_EQ(personfelder(), (QStringList{"    ", "", "", "", "   -       ", "",
                                           "+   (     ) " + QString(23, u' '), "", "8", "0", "0"}));
    EXPECT_EQ(fach().text(), "Leer");
    EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, 0);
    rekorder.leeren();
    ASSERT_TRUE(personMenue("MeISuchen"));
    ASSERT_TRUE(personMenue("MeIloeschen"));
    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    EXPECT_EQ(rekorder.meldungen(),
              (std::vector<std::string>{"Ich werde in dieser leeren Liste nicht suchen.",
                                        "Keine Person zum löschen!",
                                        "Kein Datensatz zum Bearbeiten verfügbar!"}));
    EXPECT_FALSE(Suche->isVisible());
    ASSERT_TRUE(klicken(knopf("Buvor")));
    rekorder.leeren();
    suchen("1234");
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Matrikelnummer wurde nicht gefunden!"});
    EXPECT_EQ(name().text(), "Dup-A");
    EXPECT_EQ(AnzahlNew - AnzahlDispose, 8);

    // Sorted by name and back by number: the same persons, the same order as in the file.
    rekorder.leeren();
    optionKlicken(element<plattform::TRadioGruppe>("RaGSortierung"), 1);
    EXPECT_TRUE(InvariantenHalten());
    EXPECT_EQ(name().text(), "Dup-A");
    const std::vector<TPersonKnoten*> nachName = PersonenknotenVomAnfang();
    EXPECT_EQ(nachName.front()->Daten.Name.str(), ""); // the empty key comes first
    LiteralSortieren(SortierungName);
    EXPECT_EQ(PersonenknotenVomAnfang(), nachName);
    optionKlicken(element<plattform::TRadioGruppe>("RaGSortierung"), 0);
    EXPECT_EQ(MatrikelnummernVomAnfang(), nummern);
    EXPECT_EQ(PersonenknotenVomAnfang()[3]->Daten.Name.str(), "Dup-A");
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});

    // Saved: exactly what was loaded, canonical, without the records behind the last group.
    const auto [personen, klausuren] = speichern("zurueck");
    EXPECT_EQ(personen, Personendatei(eintraege, true));
    EXPECT_EQ(klausuren, Klausurdatei(eintraege, true));
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
}
