// The three ways to end: the close button, the window's close box and "Programmende". Each
// ends the event loop with 0 and asks nothing; none stores what was being entered.

#include "Fenstertest.h"

#include "Invarianten.h"
#include "Zeigeroperationen.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>

class Programmendetest : public Fenstertest {
protected:
    // Runs the event loop, does `tun` from within it, and returns the loop's result; 99 when
    // the loop did not end within five seconds.
    int ereignisschleife(std::function<void()> tun) {
        QTimer::singleShot(0, fenster().centralWidget(), std::move(tun));
        QTimer notbremse;
        notbremse.setSingleShot(true);
        QObject::connect(&notbremse, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        notbremse.start(5000);
        return QApplication::exec();
    }
};

TEST_F(Programmendetest, SchliessenKnopfSchliesstDasFensterUndBeendetDieSchleife) {
    EXPECT_EQ(ereignisschleife([this] { klicken(element<QPushButton>("BiBSchliessen")); }), 0);
    EXPECT_FALSE(fenster().isVisible());
    EXPECT_TRUE(rekorder.meldungen().empty());
}

TEST_F(Programmendetest, SchliessfeldDesFenstersWirktWieDerSchliessenKnopf) {
    EXPECT_EQ(ereignisschleife([this] { fenster().close(); }), 0);
    EXPECT_FALSE(fenster().isVisible());
    EXPECT_TRUE(rekorder.meldungen().empty());
}

TEST_F(Programmendetest, ProgrammendeBeendetOhneDasFensterZuSchliessen) {
    EXPECT_EQ(ereignisschleife([this] {
                  waehlen(element<QMenu>("MeIDatei"), element<QAction>("MeIProgrammende"));
              }),
              0);
    EXPECT_TRUE(fenster().isVisible());
    EXPECT_TRUE(rekorder.meldungen().empty());
}

// In the middle of entering a person, all three stay usable and nothing of the input is
// stored.
TEST_F(Programmendetest, JederWegEndetAuchMittenInDerErfassung) {
    for (int weg = 0; weg < 3; ++weg) {
        SCOPED_TRACE(weg);
        fenster().show();
        ASSERT_TRUE(waehlen(element<QMenu>("MeIPerson"), element<QAction>("MeIErfassen")));
        eintippen(element<QWidget>("MaEMatrikelnummer"), "1234");
        eintippen(element<QWidget>("EdName"), "Muster");
        const int ergebnis = ereignisschleife([this, weg] {
            switch (weg) {
            case 0:
                klicken(element<QPushButton>("BiBSchliessen"));
                break;
            case 1:
                fenster().close();
                break;
            default:
                waehlen(element<QMenu>("MeIDatei"), element<QAction>("MeIProgrammende"));
            }
        });
        EXPECT_EQ(ergebnis, 0);
        EXPECT_TRUE(ListeLeer());
        EXPECT_EQ(AnzahlNew, 0);
        EXPECT_TRUE(rekorder.meldungen().empty());
        fenster().BuVerwerfenClick();
    }
}
