/*
 * Sets up the search-window fixture. While a test runs, a message handler drops the offscreen
 * platform's raise() notice and hands every other message to the handler that was installed
 * before. The helpers open the window through the Person menu, search the way the user does, and
 * check the state of both windows.
 */
#include "Suchfenster.h"

#include <QApplication>
#include <QTest>

namespace {

// Set by SetUp and put back by TearDown; the null check in the filter keeps an empty one from
// being called.
QtMessageHandler vorigeAusgabe = nullptr;

// The offscreen platform cannot raise a window and says so every time the program brings one
// to the front; everything else goes out as before.
void OhneHinweisZumNachVorneHolen(QtMsgType art, const QMessageLogContext& ort,
                                  const QString& text) {
    if (text == QLatin1String("This plugin does not support raise()")) {
        return;
    }
    if (vorigeAusgabe != nullptr) {
        vorigeAusgabe(art, ort, text);
    }
}

} // namespace

void Suchtest::SetUp() {
    Personseitentest::SetUp();
    // Installed after the base SetUp and removed before the base TearDown, so the filter covers
    // the test body.
    vorigeAusgabe = qInstallMessageHandler(OhneHinweisZumNachVorneHolen);
}

void Suchtest::TearDown() {
    qInstallMessageHandler(vorigeAusgabe);
    Personseitentest::TearDown();
}

bool Suchtest::oeffnen() {
    if (!personMenue("MeISuchen")) {
        return false;
    }
    // Only a shown window is waited for. When the guard refuses the search with a message, the
    // window stays hidden, yet the menu choice still counts as made.
    if (Suche->isVisible()) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(Suche));
    }
    return true;
}

void Suchtest::suchen(const QString& nummer) {
    ASSERT_TRUE(oeffnen());
    ASSERT_TRUE(Suche->isVisible());
    eintippen(suchfeld(), nummer);
    ASSERT_TRUE(klicken(*Suche->BuSuchen));
}

void Suchtest::offenPruefen() {
    EXPECT_TRUE(Suche->isVisible());
    EXPECT_FALSE(Suche->isMinimized());
    EXPECT_TRUE(QTest::qWaitForWindowActive(Suche));
    EXPECT_EQ(QApplication::activeWindow(), Suche);
    EXPECT_TRUE(Verwaltung->isVisible());
    EXPECT_FALSE(Verwaltung->isEnabled());
}

void Suchtest::geschlossenPruefen() {
    EXPECT_FALSE(Suche->isVisible());
    EXPECT_TRUE(Verwaltung->isEnabled());
    // Activation is asynchronous, so the wait comes before activeWindow is compared.
    EXPECT_TRUE(QTest::qWaitForWindowActive(Verwaltung));
    EXPECT_EQ(QApplication::activeWindow(), Verwaltung);
    modusPruefen(TModus::Blaettern);
}
