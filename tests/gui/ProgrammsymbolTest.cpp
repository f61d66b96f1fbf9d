/*
 * Tests how the application icon is made late: ProgrammsymbolVormerken registers a function that
 * makes the icon, and ProgrammsymbolNachErstemBild applies it around a window's first paint. It is
 * applied at once if the window is not shown, on the next event-loop pass if the window has
 * already painted, and after about half a second if the window is never exposed.
 * ProgrammsymbolSetzen applies it on request, and a message box shown before the first paint gets
 * it too. The tests expect the function to run once, however many requests follow. The fixture
 * counts paints, calls of the function and the paint count at the moment the icon was made;
 * TearDown clears the registration and the icon.
 */
#include "gui/Programmsymbol.h"
#include "gui/Meldungsfenster.h"
#include "kern/Meldung.h"

#include "GuiTesthilfen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace plattform;

namespace {

// An icon told apart by its one size.
QIcon Symbol(int groesse) {
    // A single pixmap size makes availableSizes report exactly that size, so Groesse tells which
    // icon was set.
    QPixmap bild(groesse, groesse);
    bild.fill(Qt::darkBlue);
    return QIcon(bild);
}

int Groesse(const QIcon& symbol) {
    const QList<QSize> groessen = symbol.availableSizes();
    // An icon without pixmaps, such as the null icon set in SetUp, gives 0.
    return groessen.isEmpty() ? 0 : groessen.front().width();
}

class TMalzaehler : public QWidget {
public:
    int bilder = 0;

protected:
    // Only counts paints and draws nothing.
    void paintEvent(QPaintEvent* /*ereignis*/) override { ++bilder; }
};

class ProgrammsymbolTest : public ::testing::Test {
protected:
    void SetUp() override {
        fenster.resize(120, 80);
        QApplication::setWindowIcon(QIcon());
    }

    void TearDown() override {
        ProgrammsymbolVormerken({});
        QApplication::setWindowIcon(QIcon());
    }

    // Notes an icon of `groesse` pixels whose making is counted, with the window's paints so
    // far.
    void Vormerken(int groesse) {
        ProgrammsymbolVormerken([this, groesse] {
            ++gemacht;
            // bilderDavor shows whether the window had painted before the icon was made.
            bilderDavor = fenster.bilder;
            return Symbol(groesse);
        });
    }

    TMalzaehler fenster;
    int gemacht = 0;
    int bilderDavor = -1;
};

} // namespace

TEST_F(ProgrammsymbolTest, KommtNachDemErstenBildDesFenstersUndNurEinmal) {
    Vormerken(24);
    fenster.show();
    ProgrammsymbolNachErstemBild(fenster);
    // The icon is not made within the call itself, even though the window was just shown.
    EXPECT_EQ(gemacht, 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return gemacht > 0; }, 2000));
    // At least one paint came before the icon was made.
    EXPECT_GE(bilderDavor, 1);
    EXPECT_EQ(Groesse(QApplication::windowIcon()), 24);
    EXPECT_EQ(Groesse(fenster.windowIcon()), 24);

    // Neither a later request nor the fallback for a window never painted makes it again.
    ProgrammsymbolSetzen();
    // 700 ms is longer than the half-second fallback, so a second making would have shown up here.
    QTest::qWait(700);
    EXPECT_EQ(gemacht, 1);
}

TEST_F(ProgrammsymbolTest, EinSchonGemaltesFensterBekommtEsMitDerEreignisschleife) {
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    ASSERT_TRUE(QTest::qWaitFor([this] { return fenster.bilder > 0; }, 2000));
    Vormerken(32);
    ProgrammsymbolNachErstemBild(fenster);
    EXPECT_EQ(gemacht, 0);
    // A window that has already painted gets the icon on the next event-loop pass, not within the
    // call.
    QCoreApplication::processEvents();
    EXPECT_EQ(gemacht, 1);
    EXPECT_EQ(Groesse(QApplication::windowIcon()), 32);
}

TEST_F(ProgrammsymbolTest, OhneGezeigtesFensterSofort) {
    Vormerken(16);
    ProgrammsymbolNachErstemBild(fenster);
    EXPECT_EQ(gemacht, 1);
    // A window never shown gets the icon at once, with no paint before it.
    EXPECT_EQ(bilderDavor, 0);
    EXPECT_EQ(Groesse(QApplication::windowIcon()), 16);
}

TEST_F(ProgrammsymbolTest, EinNieGemaltesFensterBekommtEsNachEinerHalbenSekunde) {
    // The window is shown but never put on screen, so it is never exposed and never painted.
    fenster.setAttribute(Qt::WA_DontShowOnScreen);
    Vormerken(48);
    fenster.show();
    ProgrammsymbolNachErstemBild(fenster);
    // After 200 ms the fallback has not fired yet.
    QTest::qWait(200);
    EXPECT_EQ(gemacht, 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return gemacht > 0; }, 2000));
    ASSERT_NE(fenster.windowHandle(), nullptr);
    EXPECT_FALSE(fenster.windowHandle()->isExposed());
    EXPECT_EQ(Groesse(QApplication::windowIcon()), 48);
}

TEST_F(ProgrammsymbolTest, OhneVormerkungBleibtDasSymbol) {
    QApplication::setWindowIcon(Symbol(22));
    ProgrammsymbolSetzen();
    EXPECT_EQ(Groesse(QApplication::windowIcon()), 22);

    Vormerken(64);
    // An empty function cancels the registration, so ProgrammsymbolSetzen leaves the existing icon
    // in place.
    ProgrammsymbolVormerken({});
    ProgrammsymbolSetzen();
    EXPECT_EQ(gemacht, 0);
    EXPECT_EQ(Groesse(QApplication::windowIcon()), 22);
}

TEST_F(ProgrammsymbolTest, EineMeldungVorDemErstenBildZeigtEsSchon) {
    const TMeldungsanzeige vorher = MeldungsanzeigeBinden({});
    MeldungsfensterBinden();
    Vormerken(24);
    int gesehen = -1;
    NaechstenDialogBeantworten([&gesehen](QWidget& dialog) {
        // Records the icon size the box carried when it was shown.
        gesehen = Groesse(dialog.windowIcon());
        dialog.close();
    });
    MeldungZeigen("Schwerer Ausnahmefehler!");
    MeldungsanzeigeBinden(vorher);
    EXPECT_EQ(gesehen, 24);
    EXPECT_EQ(gemacht, 1);

    // The main window shown afterwards does not make it again.
    fenster.show();
    ProgrammsymbolNachErstemBild(fenster);
    QTest::qWait(700);
    EXPECT_EQ(gemacht, 1);
}
