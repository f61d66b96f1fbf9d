#include "gui/SchliessenKnopf.h"

#include "GuiTesthilfen.h"

#include <gtest/gtest.h>

#include <QLineEdit>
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
    EXPECT_TRUE(feld->hasFocus());
    QTest::qWait(300);
    EXPECT_FALSE(fenster.isVisible());
}

TEST_F(SchliessenKnopfTest, DenFokusNimmtErNurPerTab) {
    QTest::keyClick(feld, Qt::Key_Tab);
    EXPECT_TRUE(knopf->hasFocus());
    feld->setFocus();
    QTest::mousePress(knopf, Qt::LeftButton);
    EXPECT_TRUE(feld->hasFocus());
    QTest::mouseRelease(knopf, Qt::LeftButton);
}
