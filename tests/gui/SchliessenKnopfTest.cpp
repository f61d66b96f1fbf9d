/*
 * Tests TSchliessenKnopf: its label and icon, closing its window by click or by its Alt shortcut,
 * and taking focus only through Tab, not through a mouse press. It also tests that Return and
 * keypad Enter press the focused QPushButton, but not with a modifier, not when the button is
 * disabled and not from a text field. The fixture puts a line edit and the close button in an
 * activated window and focuses the line edit.
 */
#include "gui/SchliessenKnopf.h"

#include "GuiTesthilfen.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace plattform;

namespace {

class SchliessenKnopfTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* anordnung = new QVBoxLayout(&fenster);
        feld = new QLineEdit;
        knopf = new TSchliessenKnopf;
        anordnung->addWidget(feld);
        anordnung->addWidget(knopf);
        ASSERT_TRUE(FensterAktivieren(fenster));
        feld->setFocus();
    }

    QWidget fenster;
    QLineEdit* feld = nullptr;
    TSchliessenKnopf* knopf = nullptr;
};

} // namespace

TEST_F(SchliessenKnopfTest, ZeigtDasSchliessenBildUndSeineBeschriftung) {
    EXPECT_EQ(knopf->text(), QStringLiteral("&Schließen"));
    EXPECT_FALSE(knopf->icon().isNull());
}

TEST_F(SchliessenKnopfTest, EinKlickSchliesstSeinFenster) {
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_FALSE(fenster.isVisible());
}

TEST_F(SchliessenKnopfTest, SeinKuerzelSchliesstOhneDenFokusZuNehmen) {
    QTest::keyClick(feld, Qt::Key_S, Qt::AltModifier);
    // The shortcut leaves focus in the text field. The window closes only after the delayed press,
    // hence the wait.
    EXPECT_TRUE(feld->hasFocus());
    QTest::qWait(300);
    EXPECT_FALSE(fenster.isVisible());
}

TEST_F(SchliessenKnopfTest, DenFokusNimmtErNurPerTab) {
    QTest::keyClick(feld, Qt::Key_Tab);
    EXPECT_TRUE(knopf->hasFocus());
    feld->setFocus();
    // A mouse press does not take focus from the text field.
    QTest::mousePress(knopf, Qt::LeftButton);
    EXPECT_TRUE(feld->hasFocus());
    QTest::mouseRelease(knopf, Qt::LeftButton);
}

TEST(Eingabetaste, DruecktDenKnopfDerDenFokusHat) {
    QWidget fenster;
    auto* anordnung = new QVBoxLayout(&fenster);
    auto* erster = new QPushButton(QStringLiteral("&Suchen"));
    auto* zweiter = new QPushButton(QStringLiteral("&Abbrechen"));
    auto* feld = new QLineEdit;
    anordnung->addWidget(erster);
    anordnung->addWidget(zweiter);
    anordnung->addWidget(feld);
    ASSERT_TRUE(FensterAktivieren(fenster));
    int ersterGedrueckt = 0;
    int zweiterGedrueckt = 0;
    QObject::connect(erster, &QPushButton::clicked, [&] { ++ersterGedrueckt; });
    QObject::connect(zweiter, &QPushButton::clicked, [&] { ++zweiterGedrueckt; });

    zweiter->setFocus();
    QTest::keyClick(zweiter, Qt::Key_Return);
    // The press may arrive after the key event, so QTRY_COMPARE polls until the count is reached.
    QTRY_COMPARE(zweiterGedrueckt, 1);
    QTest::keyClick(zweiter, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_COMPARE(zweiterGedrueckt, 2);
    EXPECT_EQ(ersterGedrueckt, 0);

    // Not with a modifier, not on a disabled button, not from a text field.
    QTest::keyClick(zweiter, Qt::Key_Return, Qt::AltModifier);
    zweiter->setEnabled(false);
    QTest::keyClick(zweiter, Qt::Key_Return);
    feld->setFocus();
    QTest::keyClick(feld, Qt::Key_Return);
    // Waits so that any delayed press from the three keys above would show up in the counts before
    // they are checked.
    QTest::qWait(300);
    EXPECT_EQ(zweiterGedrueckt, 2);
    EXPECT_EQ(ersterGedrueckt, 0);
}
