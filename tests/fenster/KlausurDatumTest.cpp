// The date field in two locales with different short date formats: typed in the locale's order
// and with its separator, checked by the date rule, and an untouched field keeping the stored
// date whatever it is.

#include "Klausurseite.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "gui/Gebietsschema.h"

#include <QDate>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool Gleich(const TKlausur& a, const TKlausur& b) {
    return std::memcmp(&a, &b, sizeof(TKlausur)) == 0;
}

bool Bitgleich(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Gebiete, KlausurDatumstest, ::testing::Values("de_DE", "en_US"));

TEST_P(KlausurDatumstest, DasFensterFolgtDemGebiet) {
    const plattform::TDatumsformat format = plattform::Datumsformat();
    const std::string gebiet = GetParam();
    EXPECT_EQ(format.Kurzformat, gebiet == "de_DE" ? "dd.MM.yy" : "M/d/yy");
    EXPECT_EQ(datum().Text(), gebiet == "de_DE" ? "  .  .  " : "  /  /  ");
    EXPECT_EQ(datumstext("29", "02", "04"), gebiet == "de_DE" ? "29.02.04" : "02/29/04");
}

TEST_P(KlausurDatumstest, LeeresDatumBeimErfassen) {
    ListeAufbauen({1000}, 1);
    aktuellesZeigen();
    const TKlausur puffer = KlausurPuffer;
    const auto vorher = ketten();
    ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
    eingeben("Physik", nullptr, "050");
    ASSERT_TRUE(klicken(knopf("BuKlausurEinfuegen")));

    ASSERT_EQ(rekorder.eintraege().size(), 1u);
    EXPECT_EQ(rekorder.eintraege()[0].art, plattform::TMeldungsart::Fehler);
    const std::string leer = datumstext("  ", "  ", "  ").toStdString();
    EXPECT_EQ(rekorder.eintraege()[0].text, "'" + leer + "' ist kein gültiges Datum.");
    if (std::string(GetParam()) == "de_DE") {
        EXPECT_EQ(rekorder.eintraege()[0].text, "'  .  .  ' ist kein gültiges Datum.");
    }
    klausurModusPruefen(TModus::Erfassen);
    EXPECT_EQ(ketten(), vorher);
    EXPECT_TRUE(Gleich(KlausurPuffer, puffer));
    EXPECT_EQ(fach().text(), "Physik");
}

TEST_P(KlausurDatumstest, DatumsregelBeimErfassen) {
    struct TFall {
        const char* tag;
        const char* monat;
        const char* jahr;
        bool gueltig;
    };
    const TFall faelle[] = {
        {"29", "02", "04", true},  // a leap year
        {"29", "02", "03", false}, // not one
        {"31", "02", "05", false},
        {"13", "12", "05", true}, // read in the wrong order, the month
                                  // would be 13
        {"31", "12", "99", true},
        {"01", "01", "00", true},
        {"00", "01", "05", false},
        {"15", "00", "05", false},
    };
    ListeAufbauen({1000});
    aktuellesZeigen();
    for (const TFall& fall : faelle) {
        const QString text = datumstext(fall.tag, fall.monat, fall.jahr);
        SCOPED_TRACE(text.toStdString());
        rekorder.leeren();
        const auto vorher = kette(1000);
        const TKlausur puffer = KlausurPuffer;
        ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
        eingeben("Fach", text, "050");
        ASSERT_EQ(datum().Text(), text);
        ASSERT_TRUE(klicken(knopf("BuKlausurEinfuegen")));
        if (fall.gueltig) {
            EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
            klausurModusPruefen(TModus::Blaettern);
            ASSERT_NE(AktuelleKlausur, nullptr);
            EXPECT_EQ(double(AktuelleKlausur->Daten.Datum),
                      tageImJahrhundert(std::atoi(fall.tag), std::atoi(fall.monat),
                                        std::atoi(fall.jahr)));
            EXPECT_EQ(kette(1000).size(), vorher.size() + 1);
        } else {
            EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{"'" + text.toStdString() +
                                                                     "' ist kein gültiges Datum."});
            EXPECT_EQ(letzterFehler(), rekorder.meldungen()[0]);
            klausurModusPruefen(TModus::Erfassen);
            EXPECT_EQ(kette(1000), vorher);
            EXPECT_TRUE(Gleich(KlausurPuffer, puffer));
            ASSERT_TRUE(klicken(knopf("BuKlausurVerwerfen")));
        }
    }
    EXPECT_TRUE(InvariantenHalten());
}

// The field shows two digits of the year, or nothing for a value outside the calendar. Left
// as shown, it keeps the stored value bit for bit on "Klausur ändern"; changed, it is read by
// the date rule.
TEST_P(KlausurDatumstest, UnberuehrtesDatumBleibtBeimAendern) {
    const double werte[] = {
        31213.0,                                  // 15 June 1985
        104956.0,                                 // 10 May 2187
        45000.75,                                 // with a time of day
        -693593.0,                                // 1 January of year 1
        2958465.0,                                // 31 December 9999
        2958466.0,                                // year 10000
        -693594.0,                                // year 0
        std::numeric_limits<double>::quiet_NaN(), //
        std::numeric_limits<double>::infinity(),  //
        -std::numeric_limits<double>::infinity(), //
        1e300,                                    //
        -1e300,                                   //
    };
    for (const double wert : werte) {
        SCOPED_TRACE(wert);
        rekorder.leeren();
        AktuelleKlausur = nullptr;
        ListeLeeren();
        ListeAufbauen({2000}, 1);
        PersonEinordnen(PersonMit(1000));
        AktuelleKlausur = nullptr;
        KlausurPuffer = KlausurMit("Alt", wert, 40);
        KlausurEinfuegen();
        aktuellesZeigen();
        const bool imKalender = std::isfinite(wert) && wert >= -693593.0 && wert < 2958466.0;
        EXPECT_EQ(datum().Text() == datumstext("  ", "  ", "  "), !imKalender);
        const auto andere = kette(2000);

        ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
        eingeben("Neu", nullptr, "041");
        ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
        EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
        klausurModusPruefen(TModus::Blaettern);
        EXPECT_EQ(AktuelleKlausur->Daten.Fachname.str(), "Neu");
        EXPECT_EQ(AktuelleKlausur->Daten.Punkte, 41);
        EXPECT_TRUE(Bitgleich(AktuelleKlausur->Daten.Datum, wert));

        // a date typed differently is read in the current century
        ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
        eingeben(nullptr, datumstext("16", "06", "85"), nullptr);
        ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
        EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
        EXPECT_EQ(double(AktuelleKlausur->Daten.Datum), tageImJahrhundert(16, 6, 85));
        EXPECT_EQ(kette(2000), andere);
        EXPECT_TRUE(InvariantenHalten());
    }
}

// An exam shown after another: "untouched" is measured against the exam shown, not the one
// the mode began with.
TEST_P(KlausurDatumstest, UnberuehrtNachDemPersonenwechsel) {
    PersonEinordnen(PersonMit(1000));
    AktuelleKlausur = nullptr;
    KlausurPuffer = KlausurMit("Eins", 31213.0, 10); // 1985
    KlausurEinfuegen();
    PersonEinordnen(PersonMit(2000));
    AktuelleKlausur = nullptr;
    KlausurPuffer = KlausurMit("Zwei", 104956.0, 20); // 2187
    KlausurEinfuegen();
    ZumAnfang();
    ZurErstenKlausur();
    aktuellesZeigen();

    ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
    ASSERT_TRUE(klicken(knopf("Buvor")));
    ASSERT_EQ(fach().text(), "Zwei");
    eingeben("Zwei neu", nullptr, nullptr);
    ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
    EXPECT_EQ(kette(2000), std::vector<std::string>{alsText(KlausurMit("Zwei neu", 104956.0, 20))});
    EXPECT_EQ(kette(1000), std::vector<std::string>{alsText(KlausurMit("Eins", 31213.0, 10))});
}

// "Untouched" means that the field reads as the stored date is shown: typing the same digits
// again keeps the stored date, any other text is read by the date rule.
TEST_F(Klausurseitentest, DieGezeigtenZiffernNeuGetipptBehaltenDasDatum) {
    PersonEinordnen(PersonMit(1000));
    AktuelleKlausur = nullptr;
    KlausurPuffer = KlausurMit("Alt", 31213.0, 10); // 15 June 1985
    KlausurEinfuegen();
    aktuellesZeigen();
    ASSERT_EQ(datum().Text(), "15.06.85");

    ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
    eintippen(datum(), "150685");
    ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
    EXPECT_EQ(double(AktuelleKlausur->Daten.Datum), 31213.0);

    ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
    eintippen(datum(), "150684");
    ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
    EXPECT_EQ(double(AktuelleKlausur->Daten.Datum), tageImJahrhundert(15, 6, 84));
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
}
