// A subject on screen with no exam behind it. Two ways lead there: a commit whose date could
// not be converted, and the person navigation during "Klausur bearbeiten" to a person without
// exams. No exam command may then act on an exam that is not there, and no person's exams may
// change.

#include "Klausurseite.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <cstring>

namespace {

bool Gleich(const TKlausur& a, const TKlausur& b) {
    return std::memcmp(&a, &b, sizeof(TKlausur)) == 0;
}

} // namespace

class FachOhneKlausurTest : public Klausurseitentest {
protected:
    // Persons 1000, 2000, 3000 with three exams each and 1500 without, which is shown.
    void personOhneKlausurZeigen() {
        ListeAufbauen({1000, 2000, 3000}, 3);
        PersonEinordnen(PersonMit(1500, "Ohne"));
        ZurErstenKlausur();
        aktuellesZeigen();
    }

    // "Klausur bearbeiten" and "Klausur löschen" find no exam, in browsing.
    void nichtsZuBearbeitenOderLoeschen() {
        rekorder.leeren();
        ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
        klausurModusPruefen(TModus::Blaettern);
        ASSERT_TRUE(klausurMenue("MeIKlausurLoeschen"));
        EXPECT_EQ(
            rekorder.meldungen(),
            (std::vector<std::string>{"Kein Datensatz zum Bearbeiten verfügbar!", "Fertig!"}));
        klausurModusPruefen(TModus::Blaettern);
    }
};

// A failed date conversion stores nothing, not even the subject in the buffer: "Verwerfen"
// shows what was shown before.
TEST_F(FachOhneKlausurTest, DatumsfehlerBeiEinerPersonOhneKlausuren) {
    personOhneKlausurZeigen();
    const auto vorher = ketten();
    const TKlausur puffer = KlausurPuffer;

    ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
    eingeben("Statistik", datumstext("31", "02", "05"), "070");
    ASSERT_TRUE(klicken(knopf("BuKlausurEinfuegen")));
    EXPECT_EQ(letzterFehler(), "'31.02.05' ist kein gültiges Datum.");
    EXPECT_TRUE(Gleich(KlausurPuffer, puffer));
    EXPECT_TRUE(KlausurPuffer.Fachname.leer());

    ASSERT_TRUE(klicken(knopf("BuKlausurVerwerfen")));
    EXPECT_TRUE(fach().text().isEmpty());
    EXPECT_EQ(datum().Text(), datumstext("  ", "  ", "  "));
    EXPECT_EQ(punkte().Text(), "   ");
    nichtsZuBearbeitenOderLoeschen();
    EXPECT_EQ(ketten(), vorher);
    EXPECT_EQ(AktuelleKlausur, nullptr);
    EXPECT_TRUE(InvariantenHalten());
}

TEST_F(FachOhneKlausurTest, DatumsfehlerBeiEinerPersonMitKlausuren) {
    dreiPersonenZeigen();
    ASSERT_TRUE(klicken(knopf("BuKlausurVor")));
    const QStringList gezeigt = {fach().text(), datum().Text(), punkte().Text()};
    const TKlausur puffer = KlausurPuffer;
    const auto vorher = ketten();

    ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
    eingeben("Statistik", datumstext("29", "02", "03"), "070");
    ASSERT_TRUE(klicken(knopf("BuKlausurEinfuegen")));
    EXPECT_EQ(letzterFehler(), "'29.02.03' ist kein gültiges Datum.");
    EXPECT_TRUE(Gleich(KlausurPuffer, puffer));
    ASSERT_TRUE(klicken(knopf("BuKlausurVerwerfen")));
    EXPECT_EQ(QStringList({fach().text(), datum().Text(), punkte().Text()}), gezeigt);

    // what is shown is the exam behind it
    ASSERT_TRUE(klausurMenue("MeIKlausurLoeschen"));
    EXPECT_EQ(kette(1000), (std::vector<std::string>{vorher[0][0], vorher[0][2]}));
    EXPECT_EQ(ketten()[1], vorher[1]);
    EXPECT_EQ(ketten()[2], vorher[2]);
    EXPECT_EQ(rekorder.meldungen().size(), 1u);
}

// "Klausur ändern" for a person without exams: nothing to change. The message of "Klausur
// bearbeiten" without an exam is shown, the mode and the input stay, and the input can still
// go to an exam of another person.
TEST_F(FachOhneKlausurTest, AendernNachDemWechselZuEinerPersonOhneKlausuren) {
    personOhneKlausurZeigen();
    ASSERT_TRUE(klicken(knopf("Buzurueck")));
    ASSERT_EQ(name().text(), "Person1000");
    const auto vorher = ketten();

    ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
    ASSERT_TRUE(klicken(knopf("Buvor")));
    ASSERT_EQ(name().text(), "Ohne");
    EXPECT_TRUE(fach().text().isEmpty());
    klausurModusPruefen(TModus::Bearbeiten, true);
    const TKlausur puffer = KlausurPuffer;

    eingeben("Statistik", datumstext("01", "02", "03"), "070");
    ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Kein Datensatz zum Bearbeiten verfügbar!"});
    klausurModusPruefen(TModus::Bearbeiten, true);
    EXPECT_EQ(QStringList({fach().text(), datum().Text(), punkte().Text()}),
              QStringList({"Statistik", datumstext("01", "02", "03"), "070"}));
    EXPECT_EQ(ketten(), vorher);
    EXPECT_TRUE(Gleich(KlausurPuffer, puffer));
    EXPECT_EQ(AktuelleKlausur, nullptr);

    // discarded, the person without exams shows none, and there is nothing to edit or delete
    ASSERT_TRUE(klicken(knopf("BuKlausurVerwerfen")));
    klausurModusPruefen(TModus::Blaettern);
    EXPECT_TRUE(fach().text().isEmpty());
    nichtsZuBearbeitenOderLoeschen();
    EXPECT_EQ(ketten(), vorher);
    EXPECT_TRUE(InvariantenHalten());
}

TEST_F(FachOhneKlausurTest, EingabeGehtNachDemWechselAnDieGezeigteKlausur) {
    personOhneKlausurZeigen();
    const auto vorher = ketten();
    ASSERT_TRUE(klicken(knopf("Buzurueck")));
    ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
    ASSERT_TRUE(klicken(knopf("Buvor")));
    eingeben("Statistik", datumstext("01", "02", "03"), "070");
    ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
    ASSERT_EQ(rekorder.meldungen().size(), 1u);

    // on to 2000: its first exam is shown and changed
    ASSERT_TRUE(klicken(knopf("Buvor")));
    ASSERT_EQ(name().text(), "Person2000");
    eingeben("Statistik", datumstext("01", "02", "03"), "070");
    ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
    EXPECT_EQ(rekorder.meldungen().size(), 1u);
    klausurModusPruefen(TModus::Blaettern);
    ASSERT_EQ(vorher.size(), 4u); // 1000, 1500, 2000, 3000
    std::vector<std::string> erwartet = vorher[2];
    erwartet[0] = alsText(KlausurMit("Statistik", tageImJahrhundert(1, 2, 3), 70));
    EXPECT_EQ(kette(2000), erwartet);
    EXPECT_EQ(kette(1000), vorher[0]);
    EXPECT_EQ(kette(1500), std::vector<std::string>{});
    EXPECT_EQ(kette(3000), vorher[3]);
    EXPECT_TRUE(InvariantenHalten());
}

// The guards look at the list as well as the fields: a subject on screen without an exam
// behind it is not enough.
TEST_F(FachOhneKlausurTest, EinFachImFeldGenuegtNicht) {
    personOhneKlausurZeigen();
    const auto vorher = ketten();
    KlausurPuffer = KlausurMit("Geist", 36526.0, 5);
    fenster().Klausur_in_Edit();
    ASSERT_EQ(fach().text(), "Geist");
    const TKlausur puffer = KlausurPuffer;
    nichtsZuBearbeitenOderLoeschen();
    EXPECT_EQ(ketten(), vorher);
    EXPECT_TRUE(Gleich(KlausurPuffer, puffer));
    EXPECT_EQ(AnzahlDispose, 0);
}
