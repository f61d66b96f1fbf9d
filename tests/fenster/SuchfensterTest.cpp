// The search window itself: when it opens, that the main window takes no input while it is
// open, every way it can be closed or hidden, its place on the screen, and the number field
// that keeps what was typed.

#include "Suchfenster.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

constexpr char leereListe[] = "Ich werde in dieser leeren Liste nicht suchen.";
constexpr char ungueltig[] = "Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die "
                             "Änderungen rückgängig zu machen.";

// A close request as the window manager sends it (a close box, Alt+F4): through the platform
// window, not through the widget.
void Schliessanforderung(QWidget& fenster) {
    ASSERT_NE(fenster.windowHandle(), nullptr);
    fenster.windowHandle()->close();
}

// Runs the event loop, does `tun` from within it and returns the loop's result: 0 when the
// program ended, 7 when it was still running a moment later.
int ereignisschleife(std::function<void()> tun) {
    QTimer::singleShot(0, Verwaltung, std::move(tun));
    QTimer::singleShot(300, Verwaltung, [] { QCoreApplication::exit(7); });
    return QApplication::exec();
}

} // namespace

class Suchfenstertest : public Suchtest {
protected:
    // 1000, 2000 and 3000 with two exams each; 1000 is shown.
    void listeZeigen() {
        ListeAufbauen({1000, 2000, 3000}, 2);
        ZumAnfang();
        ZurErstenKlausur();
        aktuellesZeigen();
    }
};

TEST_F(Suchfenstertest, ErOeffnetSichNurWennEinePersonGezeigtWird) {
    struct TFall {
        const char* was;
        std::vector<std::int32_t> nummern;
        bool mitNamen;
    };
    const TFall faelle[] = {
        {"leere Liste", {}, true},
        {"eine Person ohne Namen", {1000}, false},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        for (const std::int32_t nummer : fall.nummern) {
            PersonEinordnen(PersonMit(nummer, fall.mitNamen ? "Muster" : ""));
        }
        aktuellesZeigen();
        ASSERT_TRUE(oeffnen());
        ASSERT_EQ(rekorder.eintraege().size(), 1u);
        EXPECT_EQ(rekorder.eintraege()[0].art, plattform::TMeldungsart::Meldung);
        EXPECT_EQ(rekorder.eintraege()[0].text, leereListe);
        geschlossenPruefen();
        ListeLeeren();
        rekorder.leeren();
    }

    ListeAufbauen({1000});
    aktuellesZeigen();
    ASSERT_TRUE(oeffnen());
    EXPECT_TRUE(rekorder.meldungen().empty());
    offenPruefen();
    // only while browsing: in every mode the menu "Person" is locked
    ASSERT_TRUE(klicken(*suche().BuAbbrechen));
    ASSERT_TRUE(personMenue("MeIErfassen"));
    EXPECT_FALSE(oeffnen());
    EXPECT_FALSE(Suche->isVisible());
}

// While the search window is open, the main window's buttons, close button and close box do
// nothing; once it is closed they work again.
TEST_F(Suchfenstertest, WaehrendDerSucheNimmtDasHauptfensterNichtsAn) {
    listeZeigen();
    ASSERT_TRUE(oeffnen());
    offenPruefen();
    QTest::mouseClick(&knopf("Buvor"), Qt::LeftButton);
    QTest::mouseClick(&knopf("BuKlausurVor"), Qt::LeftButton);
    EXPECT_EQ(matrikel().Text(), "1000");
    EXPECT_EQ(fach(), "1000-1");
    EXPECT_EQ(ereignisschleife([this] {
                  QTest::mouseClick(&knopf("BiBSchliessen"), Qt::LeftButton);
                  Schliessanforderung(fenster());
              }),
              7);
    EXPECT_TRUE(fenster().isVisible());
    offenPruefen();
    EXPECT_TRUE(rekorder.meldungen().empty());

    ASSERT_TRUE(klicken(*suche().BuAbbrechen));
    geschlossenPruefen();
    ASSERT_TRUE(klicken(knopf("Buvor")));
    EXPECT_EQ(matrikel().Text(), "2000");
    EXPECT_EQ(ereignisschleife([this] { Schliessanforderung(fenster()); }), 0);
    EXPECT_FALSE(fenster().isVisible());
}

// However the search window goes away, the main window is enabled and active again, and
// nothing has been searched.
TEST_F(Suchfenstertest, JederWegAusDemSuchfensterGibtDasHauptfensterFrei) {
    struct TFall {
        const char* was;
        std::function<void()> schliessen;
    };
    const TFall faelle[] = {
        {"Klick auf &Abbrechen", [this] { ASSERT_TRUE(klicken(*suche().BuAbbrechen)); }},
        {"Alt+A", [this] { kuerzel(suchfeld(), Qt::Key_A); }},
        {"Schließanforderung des Fenstersystems", [this] { Schliessanforderung(suche()); }},
        {"close() im Programm", [this] { suche().close(); }},
        {"hide() im Programm", [this] { suche().hide(); }},
        {"minimiert",
         [this] {
             suche().showMinimized();
             EXPECT_TRUE(QTest::qWaitFor([this] { return !suche().isVisible(); }));
         }},
    };
    listeZeigen();
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        ASSERT_TRUE(oeffnen());
        offenPruefen();
        eintippen(suchfeld(), "3000");
        fall.schliessen();
        geschlossenPruefen();
        EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, 1000);
        EXPECT_EQ(matrikel().Text(), "1000");

        // it opens again as it was left, and searches
        ASSERT_TRUE(oeffnen());
        offenPruefen();
        EXPECT_TRUE(suche().BuSuchen->isVisible());
        EXPECT_EQ(suchfeld().Text(), "3000");
        ASSERT_TRUE(klicken(*suche().BuSuchen));
        geschlossenPruefen();
        EXPECT_EQ(matrikel().Text(), "3000");
        suchen("1000");
        geschlossenPruefen();
    }
    EXPECT_TRUE(rekorder.meldungen().empty());
    EXPECT_TRUE(InvariantenHalten());
}

// Esc first undoes what was typed; only an Esc with nothing to undo cancels. A half-typed
// number keeps the focus from "&Abbrechen" until Esc, but not from the window manager's close
// request.
TEST_F(Suchfenstertest, EscNimmtErstZurueckUndHalbGetipptesHaeltNurDieKnoepfeAuf) {
    listeZeigen();
    ASSERT_TRUE(oeffnen());
    suchfeld().setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&suchfeld(), Qt::Key_Escape);
    geschlossenPruefen();
    ASSERT_TRUE(oeffnen());
    suchfeld().setFocus(Qt::MouseFocusReason);
    eintippen(suchfeld(), "12");
    ASSERT_EQ(suchfeld().Text(), "12  ");
    QTest::keyClick(&suchfeld(), Qt::Key_Escape);
    EXPECT_EQ(suchfeld().Text(), "    ");
    offenPruefen();
    EXPECT_TRUE(rekorder.meldungen().empty());

    eintippen(suchfeld(), "12");
    ASSERT_TRUE(klicken(*suche().BuAbbrechen));
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{ungueltig});
    offenPruefen();

    Schliessanforderung(suche());
    geschlossenPruefen();
    EXPECT_EQ(rekorder.meldungen().size(), 1u);
}

// The first showing puts the window at 485, 391; afterwards it opens where the user left it,
// in the size the user gave it.
TEST_F(Suchfenstertest, ErstesZeigenAnSeinerStelleDanachWoDerBenutzerEsLiess) {
    listeZeigen();
    ASSERT_TRUE(oeffnen());
    EXPECT_EQ(suche().pos(), QPoint(485, 391));
    const QSize groesse = suche().size();

    // dragged and resized by the user
    suche().move(600, 200);
    suche().resize(groesse + QSize(40, 20));
    ASSERT_TRUE(klicken(*suche().BuAbbrechen));
    ASSERT_TRUE(oeffnen());
    EXPECT_EQ(suche().pos(), QPoint(600, 200));
    EXPECT_EQ(suche().size(), groesse + QSize(40, 20));

    suche().move(300, 500);
    eintippen(suchfeld(), "2000");
    ASSERT_TRUE(klicken(*suche().BuSuchen));
    ASSERT_TRUE(oeffnen());
    EXPECT_EQ(suche().pos(), QPoint(300, 500));
    EXPECT_TRUE(rekorder.meldungen().empty());
}

// The program never sets the number field: it shows what was typed last, whether that number
// was found, not found or cancelled, and whatever the main window showed meanwhile.
TEST_F(Suchfenstertest, DieGetippteNummerBleibtZwischenDenOeffnungen) {
    listeZeigen();
    suchen("2000");
    ASSERT_TRUE(oeffnen());
    EXPECT_EQ(suchfeld().Text(), "2000");

    eintippen(suchfeld(), "9999");
    ASSERT_TRUE(klicken(*suche().BuSuchen));
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Matrikelnummer wurde nicht gefunden!"});
    ASSERT_TRUE(oeffnen());
    EXPECT_EQ(suchfeld().Text(), "9999");

    eintippen(suchfeld(), "3000");
    ASSERT_TRUE(klicken(*suche().BuAbbrechen));
    ASSERT_TRUE(klicken(knopf("Buvor")));
    ASSERT_TRUE(personMenue("MeIloeschen"));
    ASSERT_TRUE(oeffnen());
    EXPECT_EQ(suchfeld().Text(), "3000");
    ASSERT_TRUE(klicken(*suche().BuSuchen));
    geschlossenPruefen();
    EXPECT_EQ(rekorder.meldungen().size(), 2u);
    EXPECT_EQ(rekorder.meldungen().back(), "Matrikelnummer wurde nicht gefunden!");
}
