// The windows with the keyboard alone: the radio groups as radio groups (Tab lands on the
// chosen item, the arrow keys move and choose), Esc and Enter in the search window, and where
// the focus is when an entry mode begins.

#include "Klausurseite.h"

#include "Zeigeroperationen.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

class Tastaturtest : public Klausurseitentest {
protected:
    QWidget* fokus() const { return QApplication::focusWidget(); }

    void taste(Qt::Key taste, Qt::KeyboardModifiers zusatz = Qt::NoModifier) {
        ASSERT_NE(fokus(), nullptr);
        QTest::keyClick(fokus(), taste, zusatz);
    }
};

using Suchtastentest = Tastaturtest;

} // namespace

TEST_F(Tastaturtest, TabLandetAufDerGewaehltenFachrichtungUndPfeileWaehlen) {
    ASSERT_TRUE(personMenue("MeIErfassen"));
    auto& gruppe = element<plattform::TRadioGruppe>("RaGFachrichtung");
    ASSERT_EQ(gruppe.Gewaehlt(), 8); // "WI"
    int klicks = 0;
    QObject::connect(&gruppe, &plattform::TRadioGruppe::geklickt, [&klicks] { ++klicks; });

    element<QWidget>("EdEMail").setFocus(Qt::TabFocusReason);
    taste(Qt::Key_Tab);
    EXPECT_EQ(fokus(), gruppe.Knopf(8));

    // Forward and back round the end, each step chooses and fires once.
    struct Schritt {
        Qt::Key taste;
        int danach;
    };
    const Schritt schritte[] = {
        {Qt::Key_Right, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1},
        {Qt::Key_Left, 0},  {Qt::Key_Up, 8},   {Qt::Key_Left, 7},
    };
    int erwarteteKlicks = 0;
    for (const Schritt& schritt : schritte) {
        SCOPED_TRACE(schritt.danach);
        taste(schritt.taste);
        EXPECT_EQ(gruppe.Gewaehlt(), schritt.danach);
        EXPECT_TRUE(gruppe.Knopf(schritt.danach)->isChecked());
        EXPECT_EQ(fokus(), gruppe.Knopf(schritt.danach));
        EXPECT_EQ(klicks, ++erwarteteKlicks);
    }

    // Out of the group and back in from either side: always onto the chosen item.
    taste(Qt::Key_Tab);
    EXPECT_EQ(fokus(), &element<QWidget>("SpEVerwaltungssemester"));
    taste(Qt::Key_Backtab);
    EXPECT_EQ(fokus(), gruppe.Knopf(7));
    taste(Qt::Key_Backtab);
    EXPECT_EQ(fokus(), &element<QWidget>("EdEMail"));
    EXPECT_EQ(klicks, erwarteteKlicks);

    // What the arrows chose is what is stored.
    eintippen(matrikel(), "4711");
    eintippen(name(), "Pfeil");
    ASSERT_TRUE(klicken(knopf("BuPersonEinfuegen")));
    EXPECT_EQ(PersonPuffer.Fachrichtung, 7);
}

// A click on the other sort item is what re-sorts; the arrow keys are such a click.
TEST_F(Tastaturtest, PfeileInDerSortierungSortieren) {
    // 1000 "Zeta" first by number, last by name.
    erfassen("1000", "Zeta");
    erfassen("2000", "Alpha");
    ZumAnfang();
    aktuellesZeigen();
    auto& sortierung = element<plattform::TRadioGruppe>("RaGSortierung");
    knopf("BiBSchliessen").setFocus(Qt::TabFocusReason);
    taste(Qt::Key_Tab); // "<" is disabled
    ASSERT_EQ(fokus(), &knopf("Buvor"));
    taste(Qt::Key_Tab);
    EXPECT_EQ(fokus(), sortierung.Knopf(0));
    EXPECT_FALSE(knopf("Buzurueck").isEnabled());

    taste(Qt::Key_Down);
    EXPECT_EQ(sortierung.Gewaehlt(), 1);
    EXPECT_EQ(fokus(), sortierung.Knopf(1));
    EXPECT_EQ(name().text(), "Zeta");
    EXPECT_TRUE(knopf("Buzurueck").isEnabled()) << "nach Namen steht Zeta hinten";
    EXPECT_FALSE(knopf("Buvor").isEnabled());

    taste(Qt::Key_Down); // round the end
    EXPECT_EQ(sortierung.Gewaehlt(), 0);
    EXPECT_FALSE(knopf("Buzurueck").isEnabled());
    EXPECT_TRUE(rekorder.meldungen().empty());
}

TEST_F(Tastaturtest, FokusAmAnfangDerEingabe) {
    struct Fall {
        const char* menue;
        const char* eintrag;
        const char* feld;
    };
    const Fall faelle[] = {
        {"MeIPerson", "MeIErfassen", "MaEMatrikelnummer"},
        {"MeIPerson", "MeIBearbeiten", "MaEMatrikelnummer"},
        {"MeIKlausur", "MeIKlausurErfassen", "EdFachname"},
        {"MeIKlausur", "MeIKlausurBearbeiten", "EdFachname"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.eintrag);
        TearDown();
        SetUp();
        dreiPersonenZeigen();
        knopf("BiBSchliessen").setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waehlen(element<QMenu>(fall.menue), eintrag(fall.eintrag)));
        EXPECT_EQ(fokus(), &element<QWidget>(fall.feld));
        // Typing goes there at once.
        auto& feld = element<QLineEdit>(fall.feld);
        const QString vorher = feld.text();
        Tippen(*fokus(), "9");
        EXPECT_NE(feld.text(), vorher);
        EXPECT_TRUE(feld.text().contains(u'9'));
    }
}

// A guard that fails starts no mode and moves no focus.
TEST_F(Tastaturtest, OhneModusBleibtDerFokus) {
    knopf("BiBSchliessen").setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    EXPECT_EQ(rekorder.meldungen(),
              (std::vector<std::string>{"Wollen Sie nicht lieber eine Person erstellen?",
                                        "Kein Datensatz zum Bearbeiten verfügbar!"}));
    EXPECT_EQ(fokus(), &knopf("BiBSchliessen"));
}

TEST_F(Suchtastentest, EscMachtErstDieEingabeRueckgaengigDannBrichtEsAb) {
    dreiPersonenZeigen();
    ASSERT_TRUE(personMenue("MeISuchen"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(Suche));
    auto& feld = *Suche->MaEdMatrikelnummer;
    feld.setFocus(Qt::TabFocusReason);
    Tippen(feld, "20");
    ASSERT_EQ(feld.Text(), "20  ");

    taste(Qt::Key_Escape);
    EXPECT_EQ(feld.Text(), "    ") << "das erste Esc nimmt das Getippte zurück";
    EXPECT_TRUE(Suche->isVisible());
    EXPECT_FALSE(fenster().isEnabled());

    taste(Qt::Key_Escape);
    EXPECT_FALSE(Suche->isVisible());
    EXPECT_TRUE(fenster().isEnabled());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&fenster()));
    EXPECT_EQ(matrikel().Text(), "1000") << "abgebrochen, nichts gesucht";
    EXPECT_TRUE(rekorder.meldungen().empty());
}

TEST_F(Suchtastentest, EscAufEinemKnopfBrichtAb) {
    dreiPersonenZeigen();
    ASSERT_TRUE(personMenue("MeISuchen"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(Suche));
    Suche->BuSuchen->setFocus(Qt::TabFocusReason);
    taste(Qt::Key_Escape);
    EXPECT_FALSE(Suche->isVisible());
    EXPECT_TRUE(fenster().isEnabled());
    EXPECT_TRUE(rekorder.meldungen().empty());
}

TEST_F(Suchtastentest, EnterImNummernfeldSucht) {
    dreiPersonenZeigen();
    for (const Qt::Key eingabe : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(eingabe);
        ASSERT_TRUE(personMenue("MeISuchen"));
        ASSERT_TRUE(QTest::qWaitForWindowActive(Suche));
        const QString nummer = matrikel().Text() == "3000" ? "2000" : "3000";
        eintippen(*Suche->MaEdMatrikelnummer, nummer);
        taste(eingabe);
        EXPECT_FALSE(Suche->isVisible());
        EXPECT_TRUE(fenster().isEnabled());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&fenster()));
        EXPECT_EQ(matrikel().Text(), nummer);
        EXPECT_EQ(fach().text(), nummer + "-1") << "mit der ersten Klausur";
    }
    EXPECT_TRUE(rekorder.meldungen().empty());

    // What Enter confirmed is no change any more: the next Esc cancels at once.
    ASSERT_TRUE(personMenue("MeISuchen"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(Suche));
    Suche->MaEdMatrikelnummer->setFocus(Qt::TabFocusReason);
    taste(Qt::Key_Escape);
    EXPECT_FALSE(Suche->isVisible());
    EXPECT_EQ(Suche->MaEdMatrikelnummer->Text(), "2000");
}

// Enter checks the field as leaving it does, and as the accelerator of "&Suchen" does.
TEST_F(Suchtastentest, EnterMitUnvollstaendigerNummerMeldetDasFeld) {
    dreiPersonenZeigen();
    ASSERT_TRUE(personMenue("MeISuchen"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(Suche));
    eintippen(*Suche->MaEdMatrikelnummer, "20");
    taste(Qt::Key_Return);
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um "
                                       "die Änderungen rückgängig zu machen."});
    EXPECT_TRUE(Suche->isVisible());
    EXPECT_EQ(fokus(), Suche->MaEdMatrikelnummer);
    EXPECT_EQ(matrikel().Text(), "1000");

    // Untouched, Enter converts the blanks as "&Suchen" does, and the window stays open.
    taste(Qt::Key_Escape);
    rekorder.leeren();
    taste(Qt::Key_Return);
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"'    ' ist kein gültiger Integerwert."});
    EXPECT_TRUE(Suche->isVisible());
}
