// Changing the shown exam: the mode, what reaches the record, discarding, and the person
// navigation during the mode.

#include "Klausurseite.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <cstring>

namespace {

// Compares every byte of the two records, including any bytes past the end of the strings, so
// equal fields alone do not count as equal.
bool Gleich(const TKlausur& a, const TKlausur& b) {
    return std::memcmp(&a, &b, sizeof(TKlausur)) == 0;
}

} // namespace

TEST_F(Klausurseitentest, BearbeitenOhneKlausurZeigtNurDieMeldung) {
    // One person and no exam: editing has nothing to work on, so only the message appears and the
    // mode stays.
    ListeAufbauen({1000});
    aktuellesZeigen();
    ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Kein Datensatz zum Bearbeiten verfügbar!"});
    klausurModusPruefen(TModus::Blaettern);
}

TEST_F(Klausurseitentest, BearbeitenBehaeltDieGezeigteKlausur) {
    dreiPersonenZeigen();
    // Moving on first makes the second exam current, so the test shows that editing keeps it and
    // does not jump to the first.
    ASSERT_TRUE(klicken(knopf("BuKlausurVor")));
    const QStringList gezeigt = {fach().text(), datum().Text(), punkte().Text()};
    const TKlausur puffer = KlausurPuffer;
    TKlausurKnoten* const klausur = AktuelleKlausur;

    ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
    klausurModusPruefen(TModus::Bearbeiten);
    EXPECT_EQ(QStringList({fach().text(), datum().Text(), punkte().Text()}), gezeigt);
    // Starting the mode leaves buffer, current node and fields as they were.
    EXPECT_TRUE(Gleich(KlausurPuffer, puffer));
    EXPECT_EQ(AktuelleKlausur, klausur);
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
}

TEST_F(Klausurseitentest, AendernSchreibtDieGezeigteKlausurAnIhremPlatz) {
    dreiPersonenZeigen();
    ASSERT_TRUE(klicken(knopf("BuKlausurVor")));
    TKlausurKnoten* const klausur = AktuelleKlausur;
    const auto vorher = ketten();

    ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
    // Date typed as "24", "12", "19" in the locale's order and separator.
    eingeben("Geändert", datumstext("24", "12", "19"), "100");
    ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));

    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
    klausurModusPruefen(TModus::Blaettern);
    // The change goes into the node that was shown; no node is added or moved.
    EXPECT_EQ(AktuelleKlausur, klausur);
    const std::string neu = alsText(KlausurMit("Ge\xE4ndert", tageImJahrhundert(24, 12, 19), 100));
    // Only the middle one of person 1000's three exams differs; the chains of the other two
    // persons are as before.
    EXPECT_EQ(kette(1000), (std::vector<std::string>{vorher[0][0], neu, vorher[0][2]}));
    EXPECT_EQ(ketten()[1], vorher[1]);
    EXPECT_EQ(ketten()[2], vorher[2]);
    // Afterwards the buffer holds exactly what was written to the node.
    EXPECT_TRUE(Gleich(KlausurPuffer, AktuelleKlausur->Daten));
    EXPECT_EQ(fach().text(), QStringLiteral("Geändert"));
    EXPECT_TRUE(InvariantenHalten());
}

TEST_F(Klausurseitentest, VerwerfenNachDemBearbeitenZeigtDieKlausurWieGespeichert) {
    dreiPersonenZeigen();
    const QStringList gezeigt = {fach().text(), datum().Text(), punkte().Text()};
    const auto vorher = ketten();
    ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
    eingeben("Anders", datumstext("01", "02", "03"), "099");
    // Discarding leaves the chains as they were and shows the stored values again.
    ASSERT_TRUE(klicken(knopf("BuKlausurVerwerfen")));
    klausurModusPruefen(TModus::Blaettern);
    EXPECT_EQ(QStringList({fach().text(), datum().Text(), punkte().Text()}), gezeigt);
    EXPECT_EQ(ketten(), vorher);
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
}

// Points above 100 can come only from a file: they are shown, and "Klausur ändern" refuses
// them until they are corrected.
TEST_F(Klausurseitentest, PunkteUeberHundertAusDerDateiMuessenKorrigiertWerden) {
    PersonEinordnen(PersonMit(1000));
    // No current exam, so the inserted record becomes the person's only one; this is how points
    // the input fields would not accept get into the list.
    AktuelleKlausur = nullptr;
    KlausurPuffer = KlausurMit("Alt", 36526.0, 250);
    KlausurEinfuegen();
    aktuellesZeigen();
    EXPECT_EQ(punkte().Text(), "250");

    ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
    ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
    // The check refuses 250 with a message; the mode stays and the record keeps 250.
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{"Bitte die Eingabe überprüfen."});
    klausurModusPruefen(TModus::Bearbeiten);
    EXPECT_EQ(AktuelleKlausur->Daten.Punkte, 250);

    // After a correction to 99 the change goes through; the message count stays at the one from
    // before.
    eintippen(punkte(), "099");
    ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
    EXPECT_EQ(rekorder.meldungen().size(), 1u);
    klausurModusPruefen(TModus::Blaettern);
    EXPECT_EQ(kette(1000), std::vector<std::string>{alsText(KlausurMit("Alt", 36526.0, 99))});
}

// A conversion error ends "Klausur ändern" with the record and the buffer as they were.
TEST_F(Klausurseitentest, UmwandlungsfehlerBeimAendernAendertNichts) {
    dreiPersonenZeigen();
    const TKlausur puffer = KlausurPuffer;
    const auto vorher = ketten();
    ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));

    // `nullptr` leaves a field as it is: here the points keep their shown value.
    eingeben("Neu", datumstext("30", "02", "20"), nullptr);
    ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
    // 30 February does not exist, so the date conversion fails.
    EXPECT_EQ(letzterFehler(), "'30.02.20' ist kein gültiges Datum.");

    eingeben(nullptr, datumstext("01", "02", "20"), "5");
    ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
    // The mask pads "5" to three places, so the text handed to the conversion is "5  ", which is
    // not a whole number.
    EXPECT_EQ(letzterFehler(), "'5  ' ist kein gültiger Integerwert.");

    // Exactly one error entry for each refused attempt.
    EXPECT_EQ(rekorder.eintraege().size(), 2u);
    klausurModusPruefen(TModus::Bearbeiten);
    // Neither failure reaches buffer or record, and the typed name stays in the field.
    EXPECT_TRUE(Gleich(KlausurPuffer, puffer));
    EXPECT_EQ(ketten(), vorher);
    EXPECT_EQ(fach().text(), "Neu");
}

// The person buttons stay usable while editing; "Klausur ändern" then changes the exam shown
// at that moment, of the person shown at that moment.
TEST_F(Klausurseitentest, PersonWechselnWaehrendDesBearbeitens) {
    dreiPersonenZeigen();
    const auto vorher = ketten();
    ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
    // The typed name is lost when the person changes, as the next lines show.
    eingeben("Verloren", nullptr, nullptr);

    // Changing the person shows that person's first exam and keeps the mode.
    ASSERT_TRUE(klicken(knopf("Buvor")));
    EXPECT_EQ(name().text(), "Person2000");
    EXPECT_EQ(fach().text(), "2000-1");
    klausurModusPruefen(TModus::Bearbeiten, true);
    // the exam buttons can be used while the mode lasts
    ASSERT_TRUE(klicken(knopf("BuKlausurVor")));
    EXPECT_EQ(fach().text(), "2000-2");
    klausurModusPruefen(TModus::Bearbeiten, true);

    eingeben("Zweite, geändert", nullptr, nullptr);
    // Saving now writes into the second exam of person 2000, the one shown at that moment.
    ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
    klausurModusPruefen(TModus::Blaettern);
    std::vector<std::string> erwartet = vorher[1];
    // the untouched date and points are those of the exam shown
    erwartet[1] = alsText(KlausurMit("Zweite, ge\xE4ndert", 36528.0, 2));
    // Only the second entry of person 2000 differs; the other two persons keep their chains.
    EXPECT_EQ(kette(2000), erwartet);
    EXPECT_EQ(kette(1000), vorher[0]);
    EXPECT_EQ(kette(3000), vorher[2]);
    EXPECT_TRUE(InvariantenHalten());
}
