/*
 * Tests TRadioGruppe, a titled group of radio buttons laid out in columns. Gewaehlt is the chosen
 * index, -1 means none, and the group emits geklickt when the choice changes. The fixture sets
 * nine entries in three columns, chooses the first one, activates the group and counts geklickt.
 * The tests change the choice from the program, by mouse and by arrow key, and check clamping,
 * layout order, disabling and which button is the tab stop.
 */
#include "gui/RadioGruppe.h"

#include "GuiTesthilfen.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

using namespace plattform;

namespace {

// The group of fields of study: nine items in three columns.
class RadioGruppeTest : public ::testing::Test {
protected:
    void SetUp() override {
        gruppe.setTitle(QStringLiteral("Fachrichtung"));
        gruppe.setEintraege({"EA", "IA", "PA", "AI", "DI", "II", "MI", "PI", "WI"});
        gruppe.setSpalten(3);
        gruppe.setGewaehlt(0);
        gruppe.resize(257, 105);
        ASSERT_TRUE(FensterAktivieren(gruppe));
        // Connected after setGewaehlt(0), so the setup's own choice is not counted.
        QObject::connect(&gruppe, &TRadioGruppe::geklickt, [this] { ++klicks; });
    }

    void Anklicken(int index) {
        QRadioButton* knopf = gruppe.Knopf(index);
        // Clicks 8 px from the left at mid-height, which is inside the button whatever the label
        // width.
        QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(8, knopf->height() / 2));
    }

    TRadioGruppe gruppe;
    int klicks = 0;
};

} // namespace

TEST_F(RadioGruppeTest, JedeAenderungDurchDasProgrammLoestAus) {
    gruppe.setGewaehlt(8);
    EXPECT_EQ(klicks, 1);
    EXPECT_EQ(gruppe.Gewaehlt(), 8);
    EXPECT_TRUE(gruppe.Knopf(8)->isChecked());
    // Setting the index that is already chosen emits nothing.
    gruppe.setGewaehlt(8);
    EXPECT_EQ(klicks, 1);
    // -1 unchecks every button and counts as a change.
    gruppe.setGewaehlt(-1);
    EXPECT_EQ(klicks, 2);
    EXPECT_EQ(gruppe.Gewaehlt(), -1);
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(gruppe.Knopf(i)->isChecked()) << i;
    }
    // Out-of-range indexes are clamped to the last index, 8; here the choice moves from -1 to 8
    // and emits.
    gruppe.setGewaehlt(100);
    EXPECT_EQ(gruppe.Gewaehlt(), 8);
    EXPECT_EQ(klicks, 3);
    EXPECT_EQ(gruppe.property("gewaehlt").toInt(), 8);
}

TEST_F(RadioGruppeTest, EinKlickAufEinAnderesElementLoestAusAufDasGewaehlteNicht) {
    Anklicken(4);
    EXPECT_EQ(gruppe.Gewaehlt(), 4);
    EXPECT_EQ(klicks, 1);
    // A click on the chosen item changes nothing and emits nothing; the item stays checked.
    Anklicken(4);
    EXPECT_EQ(klicks, 1);
    EXPECT_TRUE(gruppe.Knopf(4)->isChecked());
    Anklicken(0);
    EXPECT_EQ(gruppe.Gewaehlt(), 0);
    EXPECT_EQ(klicks, 2);
}

TEST_F(RadioGruppeTest, PfeiltastenWaehlenDasNaechsteElement) {
    gruppe.Knopf(0)->setFocus();
    // Down moves the choice to the next item and emits, just as a click would.
    QTest::keyClick(gruppe.Knopf(0), Qt::Key_Down);
    EXPECT_EQ(gruppe.Gewaehlt(), 1);
    EXPECT_EQ(klicks, 1);
}

TEST_F(RadioGruppeTest, GesperrtNimmtSieKeineKlicks) {
    gruppe.setEnabled(false);
    Anklicken(3);
    EXPECT_EQ(gruppe.Gewaehlt(), 0);
    EXPECT_EQ(klicks, 0);
    // Disabling the group disables its buttons, so the click is ignored.
    EXPECT_FALSE(gruppe.Knopf(3)->isEnabled());
}

TEST_F(RadioGruppeTest, ElementeStehenSpaltenweise) {
    // Items fill each column from top to bottom: 0, 1 and 2 form the first column, 3 starts the
    // second at the same height as 0, 6 starts the third, and 8 ends level with 2.
    const auto ort = [this](int i) { return gruppe.Knopf(i)->geometry().topLeft(); };
    EXPECT_EQ(ort(0).x(), ort(2).x());
    EXPECT_LT(ort(0).y(), ort(1).y());
    EXPECT_LT(ort(1).y(), ort(2).y());
    EXPECT_EQ(ort(3).y(), ort(0).y());
    EXPECT_LT(ort(0).x(), ort(3).x());
    EXPECT_LT(ort(3).x(), ort(6).x());
    EXPECT_EQ(ort(8).y(), ort(2).y());
}

TEST_F(RadioGruppeTest, WenigerElementeKuerzenDieWahl) {
    gruppe.setGewaehlt(5);
    klicks = 0;
    // Shrinking to two entries clamps choice 5 to 1, the last index, and emits once.
    gruppe.setEintraege({"Matrikelnummer", "Name"});
    EXPECT_EQ(gruppe.Gewaehlt(), 1);
    EXPECT_TRUE(gruppe.Knopf(1)->isChecked());
    EXPECT_EQ(klicks, 1);
    // Growing keeps choice 1 and emits nothing. Indexes past the end give nullptr.
    gruppe.setEintraege({"Matrikelnummer", "Name", "Ort"});
    EXPECT_EQ(gruppe.Gewaehlt(), 1);
    EXPECT_TRUE(gruppe.Knopf(1)->isChecked());
    EXPECT_EQ(klicks, 1);
    EXPECT_EQ(gruppe.Knopf(3), nullptr);
}

// A mouse press that gives an item the focus without choosing it (released elsewhere) does not
// make it the tab stop: Tab from outside lands on the chosen item again.
TEST_F(RadioGruppeTest, TabHaltIstImmerDasGewaehlteElement) {
    gruppe.setGewaehlt(4);
    for (int i = 0; i < 9; ++i) {
        // Only the chosen button takes focus by Tab.
        EXPECT_EQ(gruppe.Knopf(i)->focusPolicy() == Qt::StrongFocus, i == 4) << i;
    }
    QTest::mousePress(gruppe.Knopf(6), Qt::LeftButton, {}, QPoint(8, 5));
    // Releasing on the group's corner, outside the pressed button, makes no click, so the choice
    // stays at 4.
    QTest::mouseRelease(&gruppe, Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_EQ(gruppe.Gewaehlt(), 4);
    gruppe.Knopf(6)->clearFocus();
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(gruppe.Knopf(i)->focusPolicy() == Qt::StrongFocus, i == 4) << i;
    }
    gruppe.setGewaehlt(-1);
    // The klicks count of 2 comes from setGewaehlt(4) and setGewaehlt(-1).
    EXPECT_EQ(gruppe.Knopf(0)->focusPolicy(), Qt::StrongFocus) << "ohne Wahl das erste";
    EXPECT_EQ(klicks, 2);
}
