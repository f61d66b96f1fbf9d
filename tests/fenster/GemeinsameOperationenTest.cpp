// The operations that switch whole groups of controls, the display of the exam buffer, and the
// click on the window's empty area.

#include "Fenstertest.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "gui/Gebietsschema.h"
#include "gui/MaskenFeld.h"
#include "gui/RadioGruppe.h"
#include "gui/SpinFeld.h"
#include "gui/TextFeld.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <limits>

namespace {

// Holds the enabled state of the two person buttons and the two exam buttons as one value, so each
// test compares all four at once.
struct TKnopfzustand {
    bool personZurueck, personVor, klausurZurueck, klausurVor;
    friend bool operator==(const TKnopfzustand&, const TKnopfzustand&) = default;
    // Lets gtest print both states when an EXPECT_EQ on them fails; each flag is printed as 0 or 1
    // after its arrow.
    friend std::ostream& operator<<(std::ostream& aus, const TKnopfzustand& z) {
        return aus << "Person <" << z.personZurueck << " >" << z.personVor << " Klausur <"
                   << z.klausurZurueck << " >" << z.klausurVor;
    }
};

} // namespace

// Fixture for the navigation tests; it only adds a way to read the four buttons.
class Navigationstest : public Fenstertest {
protected:
    // Reads the buttons in the order of the struct's fields. `element` fails the test and throws
    // if a name is not found, so a renamed button stops the test here.
    TKnopfzustand knoepfe() {
        return {element<QPushButton>("Buzurueck").isEnabled(),
                element<QPushButton>("Buvor").isEnabled(),
                element<QPushButton>("BuKlausurZurueck").isEnabled(),
                element<QPushButton>("BuKlausurVor").isEnabled()};
    }
};

TEST_F(Navigationstest, LeereListeSperrtAlleVierKnoepfe) {
    // Enabling all four first lets the update show that it disables them; otherwise buttons that
    // were never enabled would pass too.
    fenster().Navigation_sperren(false);
    ASSERT_EQ(knoepfe(), (TKnopfzustand{true, true, true, true}));
    fenster().Navigation_aktualisieren();
    EXPECT_EQ(knoepfe(), (TKnopfzustand{false, false, false, false}));
}

// Which person buttons a position in the list enables, and which exam buttons the current
// exam's position enables.
TEST_F(Navigationstest, KnoepfeFolgenDenNachbarn) {
    // Three persons, 1000, 2000 and 3000. The rows below expect the exam button "vor" to be
    // disabled at step 2, so the third exam is each person's last.
    ListeAufbauen({1000, 2000, 3000}, 3);
    struct TFall {
        std::int32_t person;
        int klausur; // steps forward from the first exam
        TKnopfzustand erwartet;
    };
    // Example: person 3000 at step 0 has a person before it but none after it, and no exam before
    // its first one but one after it. Person and exam buttons each follow their own position.
    const TFall faelle[] = {
        {1000, 0, {false, true, false, true}},
        {2000, 1, {true, true, true, true}},
        {3000, 2, {true, false, true, false}},
        {3000, 0, {true, false, false, true}},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.person);
        ASSERT_TRUE(PersonSuchen(fall.person, false));
        ZurErstenKlausur();
        for (int i = 0; i < fall.klausur; ++i) {
            NaechsteKlausur();
        }
        // Each row enables all four again before the update, so a row cannot pass on what the
        // previous row left.
        fenster().Navigation_sperren(false);
        fenster().Navigation_aktualisieren();
        EXPECT_EQ(knoepfe(), fall.erwartet);
        EXPECT_TRUE(InvariantenHalten());
    }
}

TEST_F(Navigationstest, EinzigePersonOhneKlausurenSperrtAlles) {
    // One person and no second argument; the expectation shows there is no exam to step to in
    // either direction.
    ListeAufbauen({42});
    fenster().Navigation_sperren(false);
    fenster().Navigation_aktualisieren();
    EXPECT_EQ(knoepfe(), (TKnopfzustand{false, false, false, false}));
}

TEST_F(Navigationstest, KlausurNavigationLaesstDiePersonenknoepfe) {
    ListeAufbauen({1, 2}, 2);
    // Locked first, the person buttons start disabled. The exam update then enables only "vor" at
    // the first of two exams and leaves the person buttons as they were.
    fenster().Navigation_sperren(true);
    fenster().KlausurNavigation_aktualisieren();
    EXPECT_EQ(knoepfe(), (TKnopfzustand{false, false, false, true}));
}

// `true` locks all four buttons and `false` unlocks them; no list is needed for either.
TEST_F(Navigationstest, SperrenSchaltetAlleVierUm) {
    fenster().Navigation_sperren(false);
    EXPECT_EQ(knoepfe(), (TKnopfzustand{true, true, true, true}));
    fenster().Navigation_sperren(true);
    EXPECT_EQ(knoepfe(), (TKnopfzustand{false, false, false, false}));
}

TEST_F(Fenstertest, PersonBoxLeerenWaehltWIundNullSemester) {
    // Every field gets a value first so that clearing each one can be seen.
    element<plattform::TMaskenFeld>("MaEMatrikelnummer").TextSetzen("1234");
    for (const char* name : {"EdName", "EdVorname", "EdStrasseHausnr", "EdWohnort", "EdEMail"}) {
        element<plattform::TTextFeld>(name).setText("x");
    }
    element<plattform::TMaskenFeld>("MaEPLZ").TextSetzen("D-12345");
    element<plattform::TMaskenFeld>("MaETelefonnummer").TextSetzen("+49 (0711) 123");
    element<plattform::TSpinFeld>("SpEVerwaltungssemester").WertSetzen(3);
    element<plattform::TSpinFeld>("SpEFachsemester").WertSetzen(4);
    // The person buffer gets its own values to show that clearing changes only the controls.
    PersonPuffer = PersonMit(7, "Puffer");

    fenster().PersonBox_leeren();

    // Mask fields keep their literal characters and show blanks in their editable places: four
    // blanks for the number, "-" kept in the postal code, and "+", "(" and ")" kept in the
    // telephone number followed by 24 blanks.
    EXPECT_EQ(element<plattform::TMaskenFeld>("MaEMatrikelnummer").Text(), "    ");
    EXPECT_EQ(element<plattform::TMaskenFeld>("MaEPLZ").Text(), "   -       ");
    EXPECT_EQ(element<plattform::TMaskenFeld>("MaETelefonnummer").Text(),
              QString::fromStdString("+   (     )" + std::string(24, ' ')));
    for (const char* name : {"EdName", "EdVorname", "EdStrasseHausnr", "EdWohnort", "EdEMail"}) {
        EXPECT_TRUE(element<plattform::TTextFeld>(name).text().isEmpty()) << name;
    }
    // Clearing selects the option at index 8 of the group and sets both semester fields to zero.
    EXPECT_EQ(element<plattform::TRadioGruppe>("RaGFachrichtung").Gewaehlt(), 8);
    EXPECT_EQ(element<plattform::TSpinFeld>("SpEVerwaltungssemester").Wert(), 0);
    EXPECT_EQ(element<plattform::TSpinFeld>("SpEFachsemester").Wert(), 0);
    // the buffer is not touched
    EXPECT_EQ(PersonPuffer.Name.str(), "Puffer");
    EXPECT_EQ(PersonPuffer.Matrikelnummer, 7);
}

TEST_F(Fenstertest, PersonBoxSperrenSchaltetFelderUndGibtKnoepfeNichtFrei) {
    const char* felder[] = {"MaEMatrikelnummer", "EdName", "EdVorname",
                            "EdStrasseHausnr",   "MaEPLZ", "EdWohnort",
                            "MaETelefonnummer",  "EdEMail"};
    auto& zurueck = element<QPushButton>("Buzurueck");
    auto& vor = element<QPushButton>("Buvor");
    // Enabled first, so that unlocking the person fields can be seen to disable them.
    zurueck.setEnabled(true);
    vor.setEnabled(true);

    // `false` makes the person fields editable and disables the person buttons, so the list cannot
    // be left while a person is being changed.
    fenster().PersonBox_sperren(false);
    for (const char* name : felder) {
        EXPECT_FALSE(element<QLineEdit>(name).isReadOnly()) << name;
    }
    EXPECT_TRUE(element<plattform::TRadioGruppe>("RaGFachrichtung").isEnabled());
    EXPECT_FALSE(element<plattform::TSpinFeld>("SpEVerwaltungssemester").isReadOnly());
    EXPECT_FALSE(element<plattform::TSpinFeld>("SpEFachsemester").isReadOnly());
    EXPECT_FALSE(zurueck.isEnabled());
    EXPECT_FALSE(vor.isEnabled());
    // the exam side is not touched
    EXPECT_TRUE(element<QLineEdit>("EdFachname").isReadOnly());

    // After unlocking the person side, the exam name field is still read-only, as the fixture left
    // it.
    fenster().PersonBox_sperren(true);
    for (const char* name : felder) {
        EXPECT_TRUE(element<QLineEdit>(name).isReadOnly()) << name;
    }
    EXPECT_FALSE(element<plattform::TRadioGruppe>("RaGFachrichtung").isEnabled());
    EXPECT_TRUE(element<plattform::TSpinFeld>("SpEVerwaltungssemester").isReadOnly());
    EXPECT_TRUE(element<plattform::TSpinFeld>("SpEFachsemester").isReadOnly());
    // locking does not enable them again; the callers do that from the list
    EXPECT_FALSE(zurueck.isEnabled());
    EXPECT_FALSE(vor.isEnabled());
}

TEST_F(Fenstertest, KlausurBoxSperrenUndLeeren) {
    auto& zurueck = element<QPushButton>("BuKlausurZurueck");
    auto& vor = element<QPushButton>("BuKlausurVor");
    zurueck.setEnabled(true);
    vor.setEnabled(true);
    // Locking the exam side leaves both exam buttons enabled; only unlocking disables them.
    fenster().KlausurBox_sperren(true);
    EXPECT_TRUE(zurueck.isEnabled());
    EXPECT_TRUE(vor.isEnabled());

    // Unlocking makes the three exam fields editable and disables the exam buttons.
    fenster().KlausurBox_sperren(false);
    for (const char* name : {"EdFachname", "MaEDatum", "MaEPunkte"}) {
        EXPECT_FALSE(element<QLineEdit>(name).isReadOnly()) << name;
    }
    EXPECT_FALSE(zurueck.isEnabled());
    EXPECT_FALSE(vor.isEnabled());
    // the person side is not touched
    EXPECT_TRUE(element<QLineEdit>("EdName").isReadOnly());

    element<QLineEdit>("EdFachname").setText("Physik");
    element<plattform::TMaskenFeld>("MaEDatum").TextSetzen("1.2.03");
    element<plattform::TMaskenFeld>("MaEPunkte").TextSetzen("99");
    KlausurPuffer = KlausurMit("Puffer");
    fenster().KlausurBox_leeren();
    // The separator comes from the locale's date format, so the expected empty date is built with
    // the same character, e.g. "  /  /  " when it is a slash.
    const QChar trenner = QChar::fromLatin1(plattform::Datumsformat().Trenner);
    EXPECT_TRUE(element<QLineEdit>("EdFachname").text().isEmpty());
    EXPECT_EQ(element<plattform::TMaskenFeld>("MaEDatum").Text(),
              QString("  .  .  ").replace(u'.', trenner));
    // The points mask has three places, all blank when empty.
    EXPECT_EQ(element<plattform::TMaskenFeld>("MaEPunkte").Text(), "   ");
    // As with the person side, clearing the exam fields leaves the buffer as it was.
    EXPECT_EQ(KlausurPuffer.Fachname.str(), "Puffer");

    // Locking again makes all three fields read-only.
    fenster().KlausurBox_sperren(true);
    for (const char* name : {"EdFachname", "MaEDatum", "MaEPunkte"}) {
        EXPECT_TRUE(element<QLineEdit>(name).isReadOnly()) << name;
    }
}

TEST_F(Fenstertest, KlausurInEditZeigtDenPuffer) {
    const plattform::TDatumsformat format = plattform::Datumsformat();
    // The expected texts put day, month and a two-digit year in that order; any other short format
    // would fail for that reason alone, so the test is skipped.
    if (format.Kurzformat != "dd.MM.yy") {
        GTEST_SKIP() << "Die Erwartungen sind für das Kurzformat dd.MM.yy geschrieben.";
    }
    const QString trenner(QChar::fromLatin1(format.Trenner));
    auto& fach = element<QLineEdit>("EdFachname");
    auto& datum = element<plattform::TMaskenFeld>("MaEDatum");
    auto& punkte = element<plattform::TMaskenFeld>("MaEPunkte");

    // 36526 is 1 January 2000; 45000 is 15 March 2023.
    KlausurPuffer = KlausurMit("Mathematik \xC4\xDF", 36526.0, 7);
    fenster().Klausur_in_Edit();
    EXPECT_EQ(fach.text(), QStringLiteral("Mathematik Äß"));
    EXPECT_EQ(datum.Text(), "01" + trenner + "01" + trenner + "00");
    // Points are right-aligned in the three places of the mask: 7 is shown as "  7".
    EXPECT_EQ(punkte.Text(), "  7");

    KlausurPuffer = KlausurMit("Physik", 45000.0, 100);
    fenster().Klausur_in_Edit();
    EXPECT_EQ(fach.text(), "Physik");
    EXPECT_EQ(datum.Text(), "15" + trenner + "03" + trenner + "23");
    EXPECT_EQ(punkte.Text(), "100");

    // an empty buffer clears the fields, whatever its other bytes hold
    KlausurPuffer.Fachname.leeren();
    // Only the subject name is emptied; the date and points of the buffer still hold the last
    // values, yet all three fields come out blank.
    fenster().Klausur_in_Edit();
    EXPECT_TRUE(fach.text().isEmpty());
    EXPECT_EQ(datum.Text(), "  " + trenner + "  " + trenner + "  ");
    EXPECT_EQ(punkte.Text(), "   ");
}

// NaN, infinity, a huge value and a negative day number are not valid dates; the name and points
// must still be shown.
TEST_F(Fenstertest, KlausurInEditZeigtUnmoeglicheDatenOhneAbsturz) {
    const double werte[] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(), 1e300, -1e9};
    for (const double wert : werte) {
        SCOPED_TRACE(wert);
        KlausurPuffer = KlausurMit("Alt", wert, 250);
        fenster().Klausur_in_Edit();
        EXPECT_EQ(element<QLineEdit>("EdFachname").text(), "Alt");
        EXPECT_EQ(element<plattform::TMaskenFeld>("MaEPunkte").Text(), "250");
        // The date field keeps the eight characters of its mask, whatever it shows for such a
        // value.
        EXPECT_EQ(element<plattform::TMaskenFeld>("MaEDatum").Text().size(), 8);
    }
}

TEST_F(Fenstertest, MenueSperrenLaesstDateiUndProgrammendeFrei) {
    auto& datei = element<QMenu>("MeIDatei");
    auto& person = element<QMenu>("MeIPerson");
    auto& klausur = element<QMenu>("MeIKlausur");
    auto& sortierung = element<plattform::TRadioGruppe>("RaGSortierung");

    // Locking leaves only the Datei menu, program end and the close button usable, so the user can
    // still quit.
    fenster().Menue_sperren(true);
    EXPECT_FALSE(person.menuAction()->isEnabled());
    EXPECT_FALSE(klausur.menuAction()->isEnabled());
    EXPECT_FALSE(element<QAction>("MeILaden").isEnabled());
    EXPECT_FALSE(element<QAction>("MeISpeichern").isEnabled());
    EXPECT_FALSE(sortierung.isEnabled());
    EXPECT_TRUE(datei.menuAction()->isEnabled());
    EXPECT_TRUE(element<QAction>("MeIProgrammende").isEnabled());
    EXPECT_TRUE(element<QPushButton>("BiBSchliessen").isEnabled());
    // the user cannot reach the items of a locked menu
    EXPECT_FALSE(waehlen(person, element<QAction>("MeIErfassen")));
    // The Datei menu itself is enabled, but "Laden" is not, so `waehlen` still returns false.
    EXPECT_FALSE(waehlen(datei, element<QAction>("MeILaden")));

    fenster().Menue_sperren(false);
    EXPECT_TRUE(person.menuAction()->isEnabled());
    EXPECT_TRUE(klausur.menuAction()->isEnabled());
    EXPECT_TRUE(element<QAction>("MeILaden").isEnabled());
    EXPECT_TRUE(element<QAction>("MeISpeichern").isEnabled());
    EXPECT_TRUE(sortierung.isEnabled());
}

// The counters are shown only when the empty client area is clicked, and stay as they were
// until the next such click.
TEST_F(Fenstertest, KlickAufDieFreieFlaecheZeigtDieZaehler) {
    // Both counter labels start empty; only a click on the free area fills them.
    auto& neu = element<QLabel>("LNew");
    auto& weg = element<QLabel>("LDispose");
    EXPECT_TRUE(neu.text().isEmpty());
    EXPECT_TRUE(weg.text().isEmpty());

    flaecheKlicken({10, 10});
    EXPECT_EQ(neu.text(), "New = 0");
    EXPECT_EQ(weg.text(), "Dispse = 0");
    // the labels grow with their text
    EXPECT_GE(neu.width(), neu.fontMetrics().horizontalAdvance(neu.text()));
    EXPECT_GE(weg.width(), weg.fontMetrics().horizontalAdvance(weg.text()));

    // Building three persons and deleting one changes the counts, but the labels keep their old
    // text until the next click.
    ListeAufbauen({1, 2, 3});
    PersonLoeschen();
    ZurErstenKlausur();
    EXPECT_EQ(neu.text(), "New = 0");
    EXPECT_EQ(weg.text(), "Dispse = 0");

    // a click on a label, on a field or inside the group box is not a click on the window
    flaecheKlicken(element<QLabel>("LaName").geometry().center());
    flaecheKlicken(element<QWidget>("EdName").geometry().center());
    flaecheKlicken(element<QWidget>("GrBKlausuren").geometry().topLeft() + QPoint(500, 100));
    // Clicks on a label, on a field or inside the group box did not update the labels.
    EXPECT_EQ(neu.text(), "New = 0");

    flaecheKlicken({290, 470});
    // Traced through the list operations: building three persons makes "New = 3", deleting one
    // makes the other counter 1.
    EXPECT_EQ(neu.text(), "New = 3");
    EXPECT_EQ(weg.text(), "Dispse = 1");

    ListeLeeren();
    flaecheKlicken({10, 10});
    EXPECT_EQ(neu.text(), "New = 3");
    // Clearing the remaining two persons raises the second counter to 3; the first stays at 3.
    EXPECT_EQ(weg.text(), "Dispse = 3");
}

TEST_F(Fenstertest, DruckenUndLoslassenAnVerschiedenenStellenIstKeinKlick) {
    QWidget* flaeche = fenster().centralWidget();
    // A press on the free area with the release over a field, and a right-button click, must
    // neither count as a click on the free area.
    QTest::mousePress(flaeche, Qt::LeftButton, Qt::NoModifier, {10, 10});
    QTest::mouseRelease(&element<QWidget>("EdName"), Qt::LeftButton, Qt::NoModifier, {5, 5});
    QTest::mousePress(flaeche, Qt::RightButton, Qt::NoModifier, {10, 10});
    QTest::mouseRelease(flaeche, Qt::RightButton, Qt::NoModifier, {10, 10});
    EXPECT_TRUE(element<QLabel>("LNew").text().isEmpty());
}
