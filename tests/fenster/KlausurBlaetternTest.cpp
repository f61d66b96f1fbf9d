// Stepping through the shown person's exams and deleting them.

#include "Klausurseite.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

// The fixture shows person 1000 with three exams and the first of them, so "Zurueck" starts
// disabled. Each step clicks a button and checks the three fields and the buffer's subject, so
// stepping must load the buffer as well as the screen.
TEST_F(Klausurseitentest, VorUndZurueckZeigenDieNachbarklausur) {
    dreiPersonenZeigen();
    klausurModusPruefen(TModus::Blaettern);
    EXPECT_FALSE(knopf("BuKlausurZurueck").isEnabled());
    // One step: the button clicked, and the subject, date text and points text expected
    // afterwards. The points field is three places wide and right-aligned, so 2 reads "  2".
    struct TSchritt {
        const char* knopfName;
        QStringList felder;
    };
    const TSchritt schritte[] = {
        {"BuKlausurVor", {"1000-2", datumstext("03", "01", "00"), "  2"}},
        {"BuKlausurVor", {"1000-3", datumstext("04", "01", "00"), "  3"}},
        {"BuKlausurZurueck", {"1000-2", datumstext("03", "01", "00"), "  2"}},
        {"BuKlausurZurueck", {"1000-1", datumstext("02", "01", "00"), "  1"}},
    };
    for (const TSchritt& schritt : schritte) {
        ASSERT_TRUE(klicken(knopf(schritt.knopfName))) << schritt.knopfName;
        EXPECT_EQ(QStringList({fach().text(), datum().Text(), punkte().Text()}), schritt.felder);
        EXPECT_EQ(KlausurPuffer.Fachname.str(), schritt.felder[0].toStdString());
        klausurModusPruefen(TModus::Blaettern);
    }
    // the buttons are disabled at the ends of the chain
    EXPECT_FALSE(klicken(knopf("BuKlausurZurueck")));
    // After the loop the first exam is shown again, so two steps forward reach the third, the end
    // of a chain of three.
    ASSERT_TRUE(klicken(knopf("BuKlausurVor")));
    ASSERT_TRUE(klicken(knopf("BuKlausurVor")));
    EXPECT_FALSE(klicken(knopf("BuKlausurVor")));
    // Stepping through exams never moves the person side.
    EXPECT_EQ(name().text(), "Person1000");
    EXPECT_TRUE(InvariantenHalten());
    // An empty record means no message appeared during the whole walk.
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
}

// First with no list at all, then with person 1000 and no exams. Both times deleting only reports
// "Fertig!". The recorder is emptied in between so the second check sees only its own message.
TEST_F(Klausurseitentest, LoeschenOhneKlausurZeigtNurDieMeldung) {
    ASSERT_TRUE(klausurMenue("MeIKlausurLoeschen"));
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{"Fertig!"});
    rekorder.leeren();

    ListeAufbauen({1000});
    aktuellesZeigen();
    ASSERT_TRUE(klausurMenue("MeIKlausurLoeschen"));
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{"Fertig!"});
    klausurModusPruefen(TModus::Blaettern);
    // The dispose counter staying at zero shows that no node was freed when there was nothing to
    // delete.
    EXPECT_EQ(AnzahlDispose, 0);
}

// Deleting at every position of the chain: the neighbour the chain makes current is shown;
// the other person's exams stay as they were.
TEST_F(Klausurseitentest, LoeschenAnJederStelle) {
    struct TFall {
        const char* wo;
        int anzahl;                    // exams of person 1000
        int gezeigt;                   // steps forward before deleting
        const char* danach;            // the subject shown afterwards, "" for none
        std::vector<std::string> rest; // the subjects left
    };
    // Traced for exams 1000-1, 1000-2 and 1000-3. Deleting the first shows its successor 1000-2.
    // Deleting the second, after one step, shows its successor 1000-3. Deleting the last has no
    // successor and shows its predecessor 1000-2.
    const TFall faelle[] = {
        {"erste von drei", 3, 0, "1000-2", {"1000-2", "1000-3"}},
        {"mittlere von drei", 3, 1, "1000-3", {"1000-1", "1000-3"}},
        {"letzte von drei", 3, 2, "1000-2", {"1000-1", "1000-2"}},
        {"einzige", 1, 0, "", {}},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.wo);
        rekorder.leeren();
        // Each case starts from scratch. The current exam is cleared before the list is emptied so
        // it cannot point into the previous case's nodes. Person 2000 with two exams is the chain
        // that must stay unchanged.
        AktuelleKlausur = nullptr;
        ListeLeeren();
        ListeAufbauen({2000}, 2);
        ListeAufbauen({1000}, fall.anzahl);
        aktuellesZeigen();
        for (int i = 0; i < fall.gezeigt; ++i) {
            ASSERT_TRUE(klicken(knopf("BuKlausurVor")));
        }
        // The snapshots are taken after stepping: the other chain to compare after the deletion,
        // and the buffer to check which fields survive when the only exam is deleted.
        const auto andere = kette(2000);
        const TKlausur puffer = KlausurPuffer;

        ASSERT_TRUE(klausurMenue("MeIKlausurLoeschen"));
        // A deletion that removes an exam reports nothing; only deleting with no exam says
        // "Fertig!".
        EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
        klausurModusPruefen(TModus::Blaettern);
        std::vector<std::string> rest;
        // The rest is read from the current person's chain in order, so the order is checked as
        // well as the content.
        for (const TKlausurKnoten* k : KlausurknotenVon(AktuellePerson)) {
            rest.push_back(k->Daten.Fachname.str());
        }
        EXPECT_EQ(rest, fall.rest);
        EXPECT_EQ(kette(2000), andere);
        EXPECT_EQ(fach().text(), fall.danach);
        EXPECT_TRUE(InvariantenHalten());
        // An empty `danach` marks the case with nothing left. The other cases check that the
        // current node and the buffer both hold the neighbour, then skip the checks below.
        if (*fall.danach != '\0') {
            EXPECT_EQ(AktuelleKlausur->Daten.Fachname.str(), fall.danach);
            EXPECT_EQ(KlausurPuffer.Fachname.str(), fall.danach);
            continue;
        }
        // the only exam: nothing left to show, the buffer marked empty with its other fields
        // kept, and a further deletion has nothing to delete
        EXPECT_EQ(AktuelleKlausur, nullptr);
        EXPECT_EQ(AktuellePerson->Klausuren, nullptr);
        EXPECT_TRUE(KlausurPuffer.Fachname.leer());
        EXPECT_EQ(double(KlausurPuffer.Datum), double(puffer.Datum));
        EXPECT_EQ(KlausurPuffer.Punkte, puffer.Punkte);
        // The empty date field still shows the locale's separators, and the empty points field
        // shows three spaces.
        EXPECT_EQ(datum().Text(), datumstext("  ", "  ", "  "));
        EXPECT_EQ(punkte().Text(), "   ");
        ASSERT_TRUE(klausurMenue("MeIKlausurLoeschen"));
        EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{"Fertig!"});
        EXPECT_EQ(kette(2000), andere);
    }
}

// Entering a first exam, stepping and deleting it again keeps every other chain.
TEST_F(Klausurseitentest, ErsteKlausurIstDieEinzige) {
    // Two persons with two exams each, then person 1500 with none is inserted and shown. The
    // snapshot includes 1500's empty chain.
    ListeAufbauen({1000, 2000}, 2);
    PersonEinordnen(PersonMit(1500, "Ohne"));
    ZurErstenKlausur();
    aktuellesZeigen();
    const auto vorher = ketten();

    ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
    eingeben("Erste", datumstext("01", "02", "03"), "001");
    // Inserting into an empty chain leaves no neighbour in either direction, and the head pointer
    // becomes the new node.
    ASSERT_TRUE(klicken(knopf("BuKlausurEinfuegen")));
    klausurModusPruefen(TModus::Blaettern);
    EXPECT_FALSE(knopf("BuKlausurZurueck").isEnabled());
    EXPECT_FALSE(knopf("BuKlausurVor").isEnabled());
    EXPECT_EQ(kette(1500), std::vector<std::string>{
                               alsText(KlausurMit("Erste", tageImJahrhundert(1, 2, 3), 1))});
    EXPECT_EQ(AktuellePerson->Klausuren, AktuelleKlausur);

    // Deleting it restores every chain to the snapshot. Unlike deleting when no exam exists, this
    // reports nothing.
    ASSERT_TRUE(klausurMenue("MeIKlausurLoeschen"));
    EXPECT_EQ(ketten(), vorher);
    EXPECT_TRUE(fach().text().isEmpty());
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
    EXPECT_TRUE(InvariantenHalten());
}
