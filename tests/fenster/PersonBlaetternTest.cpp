// Browsing the persons, deleting them and changing the sort choice: each time the window shows
// the person that became current with that person's first exam.

#include "Personseite.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <QTest>

// Extends the person-side fixture with a loaded three-person window and typed accessors for the
// subject field and the sort choice.
class Blaettertest : public Personseitentest {
protected:
    // Three persons with three exams each, the first shown, as after a load.
    void dreiPersonenZeigen() {
        // The subjects are named "<number>-<index>", as the tests below expect "2000-1" and
        // "1000-1". Reading into the buffers comes before pushing the buffers into the fields, and
        // the navigation refresh comes last, so the buttons match the shown person and exam.
        ListeAufbauen({1000, 2000, 3000}, 3);
        ZumAnfang();
        PersonLesen();
        ZurErstenKlausur();
        KlausurLesen();
        fenster().Person_in_Edit();
        fenster().Klausur_in_Edit();
        fenster().Navigation_aktualisieren();
    }
    // The subject as plain QString text, so it compares directly with literals such as "2000-1".
    QString fach() { return element<QLineEdit>("EdFachname").text(); }
    plattform::TRadioGruppe& sortierung() {
        return element<plattform::TRadioGruppe>("RaGSortierung");
    }
};

// Walks 1000 → 2000 → 3000 and back. At either end the matching button is disabled, and `klicken`
// reports false for it, so nothing moves past the end.
TEST_F(Blaettertest, VorUndZurueckZeigenDenNachbarnMitSeinerErstenKlausur) {
    dreiPersonenZeigen();
    ASSERT_TRUE(klicken(knopf("Buvor")));
    EXPECT_EQ(matrikel().Text(), "2000");
    EXPECT_EQ(name().text(), "Person2000");
    EXPECT_EQ(fach(), "2000-1");
    modusPruefen(TModus::Blaettern);
    ASSERT_TRUE(klicken(knopf("Buvor")));
    EXPECT_EQ(matrikel().Text(), "3000");
    EXPECT_FALSE(knopf("Buvor").isEnabled());
    // A click on the disabled button must not count as a press. Otherwise the later two
    // "Buzurueck" clicks would not land on 1000.
    EXPECT_FALSE(klicken(knopf("Buvor")));
    ASSERT_TRUE(klicken(knopf("Buzurueck")));
    ASSERT_TRUE(klicken(knopf("Buzurueck")));
    EXPECT_EQ(matrikel().Text(), "1000");
    EXPECT_EQ(fach(), "1000-1");
    EXPECT_FALSE(knopf("Buzurueck").isEnabled());
    EXPECT_TRUE(InvariantenHalten());
    EXPECT_TRUE(rekorder.meldungen().empty());
}

// With nothing loaded, deleting only reports. AnzahlDispose staying at 0 shows that no node was
// freed.
TEST_F(Blaettertest, LoeschenOhnePersonZeigtNurDieMeldung) {
    ASSERT_TRUE(personMenue("MeIloeschen"));
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{"Keine Person zum löschen!"});
    EXPECT_EQ(AnzahlDispose, 0);
    modusPruefen(TModus::Blaettern);
}

// Deleting at every position: the successor is shown when there is one, otherwise the
// predecessor, each with its first exam; the last deletion leaves everything blank.
TEST_F(Blaettertest, LoeschenAnJederStelle) {
    struct TFall {
        const char* wo;
        std::vector<std::int32_t> liste;
        std::int32_t geloescht;
        // The empty string marks the case where no person is left after the deletion.
        const char* danach; // the number shown afterwards, "" for none
    };
    const TFall faelle[] = {
        {"erste", {1000, 2000, 3000}, 1000, "2000"},
        {"mittlere", {1000, 2000, 3000}, 2000, "3000"},
        {"letzte", {1000, 2000, 3000}, 3000, "2000"},
        {"einzige", {1000}, 1000, ""},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.wo);
        // Two exams per person, so the second one can be made current. That makes the first-exam
        // check after the deletion meaningful.
        ListeAufbauen(fall.liste, 2);
        ASSERT_TRUE(PersonSuchen(fall.geloescht, false));
        ZurErstenKlausur();
        NaechsteKlausur(); // the second exam is shown
        fenster().Person_in_Edit();
        fenster().Klausur_in_Edit();
        fenster().Navigation_aktualisieren();
        // The disposal count before the command, so that exactly one node freed by this deletion
        // can be checked.
        const std::int32_t vorher = AnzahlDispose;

        ASSERT_TRUE(personMenue("MeIloeschen"));
        EXPECT_EQ(AnzahlDispose, vorher + 1);
        // The deleted number must no longer be found in the list.
        EXPECT_FALSE(PersonSuchen(fall.geloescht, true));
        EXPECT_TRUE(InvariantenHalten());
        modusPruefen(TModus::Blaettern);
        if (*fall.danach != '\0') {
            EXPECT_EQ(matrikel().Text(), fall.danach);
            EXPECT_EQ(fach(), QString(fall.danach) + "-1");
            // The current exam must be reset to the head of the new current person's chain, not
            // left on the deleted person's second exam.
            EXPECT_EQ(AktuelleKlausur, AktuellePerson->Klausuren);
        } else {
            EXPECT_TRUE(ListeLeer());
            // A blank number field reads as four blanks, the mask's empty positions.
            EXPECT_EQ(matrikel().Text(), "    ");
            EXPECT_TRUE(name().text().isEmpty());
            EXPECT_TRUE(fach().isEmpty());
            EXPECT_EQ(AktuelleKlausur, nullptr);
        }
        // Clearing the list and the fields lets each case start from an empty window.
        ListeLeeren();
        fenster().PersonBox_leeren();
    }
    EXPECT_TRUE(rekorder.meldungen().empty());
}

TEST_F(Blaettertest, SortierwechselBehaeltDiePersonUndZeigtIhreErsteKlausur) {
    PersonEinordnen(PersonMit(1000, "Zander"));
    PersonEinordnen(PersonMit(2000, "Adler"));
    PersonEinordnen(PersonMit(3000, "Meier"));
    AktuelleKlausur = nullptr;
    for (const char* fach : {"Erste", "Zweite"}) {
        KlausurPuffer = KlausurMit(fach);
        KlausurEinfuegen();
    }
    // Meier is shown with the second exam
    PersonLesen();
    KlausurLesen();
    fenster().Person_in_Edit();
    fenster().Klausur_in_Edit();
    ASSERT_EQ(fach(), "Zweite");

    // Option 1 sorts by name: Adler, Meier, Zander. Meier stays current in the middle, so both
    // person buttons are enabled, and the shown exam falls back to "Erste".
    optionKlicken(sortierung(), 1);
    EXPECT_EQ(sortierung().Gewaehlt(), 1);
    std::vector<std::string> namen;
    for (const TPersonKnoten* k : PersonenknotenVomAnfang()) {
        namen.push_back(k->Daten.Name.str());
    }
    EXPECT_EQ(namen, (std::vector<std::string>{"Adler", "Meier", "Zander"}));
    EXPECT_EQ(name().text(), "Meier");
    EXPECT_EQ(fach(), "Erste");
    EXPECT_TRUE(knopf("Buzurueck").isEnabled());
    EXPECT_TRUE(knopf("Buvor").isEnabled());
    EXPECT_TRUE(knopf("BuKlausurVor").isEnabled());

    // Option 0 restores number order. Meier, number 3000, is now last, so "Buvor" is disabled.
    optionKlicken(sortierung(), 0);
    EXPECT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{1000, 2000, 3000}));
    EXPECT_EQ(name().text(), "Meier");
    EXPECT_FALSE(knopf("Buvor").isEnabled());
    EXPECT_TRUE(rekorder.meldungen().empty());
    EXPECT_TRUE(InvariantenHalten());
}

// Sorting an empty list by name only reports and leaves the fields blank.
TEST_F(Blaettertest, NameMitLeererListeMeldetUndLaesstDasFensterLeer) {
    optionKlicken(sortierung(), 1);
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{"War nicht viel zu tun!"});
    EXPECT_EQ(matrikel().Text(), "    ");
    EXPECT_TRUE(name().text().isEmpty());
    modusPruefen(TModus::Blaettern);
}

// A loaded person with an empty name looks like no person: the fields stay blank.
TEST_F(Blaettertest, PersonOhneNamenWirdWieKeinePersonGezeigt) {
    ListeAufbauen({1000});
    // Person 2000 has an empty name and follows 1000, so "Buvor" reaches it.
    PersonEinordnen(PersonMit(2000, ""));
    ZumAnfang();
    PersonLesen();
    fenster().Person_in_Edit();
    fenster().Navigation_aktualisieren();
    ASSERT_TRUE(klicken(knopf("Buvor")));
    EXPECT_EQ(matrikel().Text(), "    ");
    EXPECT_TRUE(name().text().isEmpty());
    EXPECT_TRUE(knopf("Buzurueck").isEnabled());
    ASSERT_TRUE(personMenue("MeIloeschen"));
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{"Keine Person zum löschen!"});
}
