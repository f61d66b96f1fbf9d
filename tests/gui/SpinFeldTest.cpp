/*
 * Tests a spin field whose range is 0 to 20 and whose text is at most two characters long. It sits
 * in a window beside a line edit that can take the focus. The tests drive the field with real key
 * presses and mouse clicks through QTest. They check how values are shown when set, how typed text
 * is read back, how the value is clamped when the field loses focus, and which characters can be
 * typed. A beep counter from the fixture checks that only refused steps in read-only mode beep,
 * while stepping at the range limits stays silent.
 */
#include "gui/SpinFeld.h"

#include "GuiTesthilfen.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>

using namespace plattform;

namespace {

// A semester field as the main window has it, and a field to move the focus to.
class SpinFeldTest : public ::testing::Test {
protected:
    // Adding the widgets to a layout on the window makes them children of the window, which
    // deletes them. The window must be activated before setFocus, and ASSERT_TRUE ends the test if
    // that fails, because every test relies on the field holding the keyboard focus.
    void SetUp() override {
        auto* anordnung = new QVBoxLayout(&fenster);
        feld = new TSpinFeld;
        nachbar = new QLineEdit;
        anordnung->addWidget(feld);
        anordnung->addWidget(nachbar);
        feld->setMinimum(0);
        feld->setMaximum(20);
        feld->setMaxLength(2);
        ASSERT_TRUE(FensterAktivieren(fenster));
        feld->setFocus();
    }

    // Selecting everything and deleting it by key empties the field first. The new text is then
    // typed into an empty field and goes through the same key handling as a user's input, so the
    // two-character limit and the character filter apply to it alone.
    void Eintippen(const char* text) {
        feld->selectAll();
        QTest::keyClick(feld, Qt::Key_Delete);
        QTest::keyClicks(feld, text);
    }

    // Asks the current style where the requested arrow lies and returns its centre, so the mouse
    // click lands on the button under any style. Both step directions are marked enabled so the
    // style lays out both arrows as active.
    QPoint Pfeil(QStyle::SubControl pfeil) const {
        QStyleOptionSpinBox option;
        option.initFrom(feld);
        option.subControls = QStyle::SC_All;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        return feld->style()->subControlRect(QStyle::CC_SpinBox, &option, pfeil, feld).center();
    }

    // The window owns both child widgets, so the pointers in the two fields below do not own them.
    QWidget fenster;
    TSpinFeld* feld = nullptr;
    QLineEdit* nachbar = nullptr;
    Signaltonzaehler toene;
};

} // namespace

// Setting a value clamps it to the range and shows it in decimal, so 21 and 255 show 20 and -1
// shows 0. The value read back always matches the displayed text.
TEST_F(SpinFeldTest, GesetzteWerteWerdenBegrenztUndDezimalGezeigt) {
    struct Fall {
        int gesetzt;
        const char* gezeigt;
    };
    for (const Fall fall : {Fall{0, "0"}, Fall{7, "7"}, Fall{20, "20"}, Fall{21, "20"},
                            Fall{255, "20"}, Fall{-1, "0"}}) {
        feld->WertSetzen(fall.gesetzt);
        EXPECT_EQ(feld->text(), fall.gezeigt) << fall.gesetzt;
        EXPECT_EQ(feld->Wert(), feld->text().toInt());
    }
}

// Reading does not clamp: a typed 99 is read as 99 although the maximum is 20. Text that holds no
// number, such as "-" or "1-", reads as the current minimum.
TEST_F(SpinFeldTest, GelesenWirdUnbegrenztUndOhneZahlDasMinimum) {
    Eintippen("99");
    EXPECT_EQ(feld->Wert(), 99);
    Eintippen("-");
    EXPECT_EQ(feld->Wert(), 0);
    // The field still shows "-", so raising the minimum to 5 changes what is read from 0 to 5
    // without any new typing.
    feld->setMinimum(5);
    EXPECT_EQ(feld->Wert(), 5);
    Eintippen("+7");
    EXPECT_EQ(feld->Wert(), 7);
    Eintippen("1-");
    EXPECT_EQ(feld->Wert(), 5);
}

// Leaving the field clamps a typed number to the limits, whether the focus moves by Tab or by a
// call. Text with no number is left as it is.
TEST_F(SpinFeldTest, BeimVerlassenWirdAufDieGrenzenGesetzt) {
    Eintippen("99");
    // The Tab key must take the focus to the neighbouring field. Only then has the field really
    // been left before its text is checked.
    QTest::keyClick(feld, Qt::Key_Tab);
    EXPECT_TRUE(nachbar->hasFocus());
    EXPECT_EQ(feld->text(), "20");

    feld->setFocus();
    Eintippen("-5");
    nachbar->setFocus();
    EXPECT_EQ(feld->text(), "0");

    feld->setFocus();
    Eintippen("+"); // no number: stays as typed
    nachbar->setFocus();
    EXPECT_EQ(feld->text(), "+");
}

// With the German locale the comma is the decimal separator. So from "1a ,5." the letter, the
// blank and the point are dropped and "1,5" remains. That text holds no integer, so it reads as
// the minimum, 0. The length is raised to 5 so the limit does not cut the input.
TEST_F(SpinFeldTest, NurZiffernVorzeichenUndDezimaltrennerLassenSichTippen) {
    feld->setMaxLength(5);
    feld->setLocale(QLocale(QLocale::German, QLocale::Germany));
    Eintippen("1a ,5.");
    EXPECT_EQ(feld->text(), "1,5");
    EXPECT_EQ(feld->Wert(), 0);
    // Signs are accepted in any order and number, so "-+3" stays exactly as typed.
    Eintippen("-+3");
    EXPECT_EQ(feld->text(), "-+3");
}

// With a maximum length of 2, the third key press of "123" is refused.
TEST_F(SpinFeldTest, DieMaximaleLaengeBegrenztDasTippen) {
    Eintippen("123");
    EXPECT_EQ(feld->text(), "12");
    EXPECT_EQ(feld->maxLength(), 2);
}

// Stepping by arrow key or by arrow button stops at 20 and at 0, and the count of zero expects no
// beep at either limit.
TEST_F(SpinFeldTest, PfeiltastenUndKnoepfeSchreitenInnerhalbDerGrenzen) {
    feld->WertSetzen(19);
    QTest::keyClick(feld, Qt::Key_Up);
    EXPECT_EQ(feld->Wert(), 20);
    QTest::keyClick(feld, Qt::Key_Up);
    EXPECT_EQ(feld->Wert(), 20);
    QTest::mouseClick(feld, Qt::LeftButton, {}, Pfeil(QStyle::SC_SpinBoxDown));
    EXPECT_EQ(feld->Wert(), 19);
    feld->WertSetzen(0);
    QTest::keyClick(feld, Qt::Key_Down);
    EXPECT_EQ(feld->Wert(), 0);
    EXPECT_EQ(toene.anzahl(), 0);
}

// None of the four inputs changes the read-only field. The expected count of 3 equals the number
// of step attempts: two arrow keys and one arrow click.
TEST_F(SpinFeldTest, NurLesendAendertSchreitenNichtsUndPiept) {
    feld->WertSetzen(5);
    feld->setReadOnly(true);
    QTest::keyClick(feld, Qt::Key_Up);
    QTest::keyClick(feld, Qt::Key_Down);
    QTest::mouseClick(feld, Qt::LeftButton, {}, Pfeil(QStyle::SC_SpinBoxUp));
    QTest::keyClicks(feld, "9");
    EXPECT_EQ(feld->text(), "5");
    EXPECT_EQ(toene.anzahl(), 3);
}
